// Register-block interrupt calls (intcall.S).
#pragma once
#include "platform/asmlink.h"
#include "platform/regs.h"

extern "C" ASM_LINK void int14_call(Regs* r);
extern "C" ASM_LINK void int21_call(Regs* r);
extern "C" ASM_LINK void int64_call(Regs* r);

// INT 21h for a foreground program: the registers given, DS = ES = its own
// segment; the registers and flags as DOS returned them (dosapi.cpp).
Regs dos_call21(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
