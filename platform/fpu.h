// The numeric coprocessor: state save and restore, and the one x87
// computation of the driver.
#pragma once
#include <stdint.h>

// Room for the 94-byte real-mode image, with some to spare.
enum : uint16_t { FPU_AREA_SIZE = 108 };

// Waiting save (the coprocessor is initialised afterwards), then restore.
void fpu_save(uint8_t* area);
void fpu_restore(const uint8_t* area);
// Mask all six exceptions in the control word.
void fpu_mask_all();

// -(hz * rate) on the coprocessor, truncated toward zero and saturated to
// the signed 16-bit range (NaN gives 0). `rate` is the raw IEEE double.
int16_t fpu_shift(uint32_t hz, const uint8_t rate[8]);
