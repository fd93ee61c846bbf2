// The numeric coprocessor: state save and restore, and the one x87
// computation of the driver, a truncated multiply (the core decides what
// it is given).
#pragma once
#include <stdint.h>

// Room for the 94-byte real-mode image, with some to spare.
enum : uint16_t { FPU_AREA_SIZE = 108 };

// Waiting save (the coprocessor is initialised afterwards), then restore.
void fpu_save(uint8_t* area);
void fpu_restore(const uint8_t* area);
// Mask all six exceptions in the control word.
void fpu_mask_all();

// |hz * rate| on the coprocessor, rounded toward zero and truncated to a
// whole number. `rate` is the raw IEEE double; only for a normal rate whose
// product is below 65536 (core/shiftwidth.h decides the others first).
#if defined(__i386__)
// Inline: the DOS build's one caller keeps the multiply in its own frame.
#include "platform/dos/fpu_mul.h"
#else
uint32_t fpu_mul_trunc(uint32_t hz, const uint8_t rate[8]);
#endif
