// Resident programs beside the driver (the serial extension, the
// predictor, the bench's partner and catcher): their interrupt entries,
// going resident and the BIOS tick count. Interrupt entries: Each stub saves the
// interrupted program's registers into an IsrFrame on the program's own
// stack and calls a handler of the program with DS = ES = its segment and
// the direction flag clear. Interrupts stay disabled inside every handler,
// so one private stack per program is enough.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

// pushal's order (EDI lowest), then GS, FS, ES, DS; the upper halves of the
// 32-bit registers follow their low words. `sp` is the private stack's.
struct IsrFrame {
    uint16_t di, di_hi, si, si_hi, bp, bp_hi, sp, sp_hi;
    uint16_t bx, bx_hi, dx, dx_hi, cx, cx_hi, ax, ax_hi;
    uint16_t gs, fs, es, ds;
};
static_assert(sizeof(IsrFrame) == 40, "frame layout of the entry stubs");

// Far address of an entry stub of this program.
inline FarAddr entry_addr(void (*stub)()) { return far_of(my_segment(), (const void*)stub); }

// BIOS tick count at 0040:006C.
uint32_t bios_ticks();
// Terminate and stay resident keeping the program's resident part (code,
// data and .bss up to the heap and stack reserves); the rest goes back.
[[noreturn]] void keep_resident(uint8_t status);
// The same keeping the optional part too (the objects of *_optional
// libraries, right after the resident part).
[[noreturn]] void keep_resident_optional(uint8_t status);
