// Software interrupts the driver issues: the serial BIOS and the service
// interrupt of a resident copy.
#pragma once
#include "platform/regs.h"

// INT 14h with the whole register block loaded and stored back.
void int14(Regs& r);
// INT 14h for a block transfer, as the work pass sends: AX, CX, DX and
// ES:DI = buf, which lies in our own segment; returns CX as the service
// leaves it. No register block: the call is made inside the timer
// interrupt, and the service takes nothing else. A C name: the resident
// report counts what its inline assembly pushes by name.
extern "C" uint16_t int14_block(uint16_t ax, uint16_t cx, uint16_t dx, const void* buf);
// INT 64h.
void int64(Regs& r);
