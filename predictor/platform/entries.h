// PELLUMAR's interrupt entries (dos/entries.S) and the DOS services its
// installer uses (dos/pmdos.cpp).
#pragma once
#include <stdint.h>
#include "platform/asmlink.h"
#include "platform/tsr.h"
#include "platform/farmem.h"

enum : uint8_t { VEC_PIT = 0x08, VEC_DOS = 0x21 };

extern "C" {
// INT 63h: carries the partner signature at offset 10 (and after it
// PELLUMAR's own mark) and only returns.
void pm_isr63();
// INT 08h: delivers the prepared range rate for this tick through INT 64h
// function 03h (when a handler with the driver's signature is there), calls
// the previous handler, then, after its end-of-interrupt and unless it is
// still running from an earlier tick, runs pm_after_eoi on its own stack
// when pm_due says so.
void pm_isr08();
// INT 21h: notes a date that function 2Bh accepted (pm_date_*), chains
// everything else.
void pm_isr21();
extern FarAddr pm_chain08, pm_chain21;
ASM_LINK void pm_after_eoi(IsrFrame* f);
}

// The mark behind the partner signature that tells a copy of PELLUMAR.
inline constexpr uint16_t PM_MARK_AT = 27;
inline constexpr char PM_MARK[] = "PELLUMAR";

// DOS date (function 2Ah).
void dos_date(int32_t* y, int32_t* mo, int32_t* d);
// Reads the whole file into buf; its length, -1 when it cannot be opened
// or read, -2 when it is longer than `room`.
int32_t read_file(const char* name, char* buf, uint16_t room);
