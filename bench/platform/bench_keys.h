// The BIOS keyboard as a foreground program reads it, and the bench's
// stand-in for the driver's service entry (SPY64).
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

// A key waiting in the BIOS buffer (INT 16h, AH = 11h), and the next one,
// scan code in the high byte, character in the low (AH = 10h).
bool kbd_ready();
uint16_t kbd_read();

// SPY64's INT 64h entry: carries the driver's signature, keeps the
// function number of every call other than 03h and 21h in spy_log (at
// most SPY_MAX, spy_count of them) and goes on to spy_chain, the handler
// it found, or returns when there was none.
enum : uint16_t { SPY_MAX = 64 };
extern "C" void bench_isr_spy64();
extern "C" FarAddr spy_chain;
extern "C" uint16_t spy_count;
extern "C" uint8_t spy_log[SPY_MAX];

// KEYCOST's meter in front of INT 09h: for each of the first KEYCOST_MAX
// keyboard interrupts, the scan code and the cycles of the previous
// handler.
enum : uint16_t { KEYCOST_MAX = 128 };
extern "C" void bench_keycost_isr9();
extern "C" FarAddr keycost_chain;
extern "C" uint16_t keycost_n;
extern "C" uint8_t keycost_scan[KEYCOST_MAX];
extern "C" uint32_t keycost_cycles[KEYCOST_MAX];
