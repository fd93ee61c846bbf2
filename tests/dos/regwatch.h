// Test tool support: hold a known value in every register the interrupted
// program owns while timer ticks come, and say which ones came back changed.
#pragma once
#include "platform/asmlink.h"
#include <stdint.h>

// Bits of the result: one per register that did not keep its value.
enum : uint32_t {
    WATCH_EBX = 1u << 0, WATCH_ECX = 1u << 1, WATCH_EDX = 1u << 2,
    WATCH_ESI = 1u << 3, WATCH_EDI = 1u << 4, WATCH_EBP = 1u << 5,
    WATCH_ESP_HIGH = 1u << 6, WATCH_DS = 1u << 7, WATCH_ES = 1u << 8,
    WATCH_FS = 1u << 9, WATCH_GS = 1u << 10, WATCH_DF = 1u << 11,
};

// Spins until `ticks` BIOS ticks have gone by, with the direction flag set
// and the upper half of ESP nonzero, issuing INT 28h on every round when
// `idle` is nonzero; returns the WATCH_* bits of the changes.
extern "C" ASM_LINK uint32_t reg_watch(uint32_t ticks, uint32_t idle);
