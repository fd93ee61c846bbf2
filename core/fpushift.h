// The Doppler shift on the coprocessor: the width decisions of
// core/shiftwidth.h, then the platform's truncated x87 multiply. Only
// inside the save and restore bracket of calc_doppler.
#pragma once
#include <stdint.h>

// -(hz * rate) truncated toward zero and saturated to the signed 16-bit
// range (NaN gives 0). `rate` is the raw IEEE double.
int16_t fpu_shift(uint32_t hz, const uint8_t rate[8]);
