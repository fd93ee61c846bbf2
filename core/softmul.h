// The Doppler product without a coprocessor: exact integer arithmetic on
// the bits of the IEEE double (32x32->64 multiplies and shifts only; the DOS
// build has no library for 64-bit division).
#pragma once
#include <stdint.h>

// |hz * rate| as a fixed-point number: whole hertz in *whole, the first 32
// bits after the point in *frac. Only for rates and frequencies that
// shift_decided (core/shiftwidth.h) leaves open; returns 0 for the others.
int soft_product(uint32_t hz, const uint8_t rate[8], uint32_t* whole, uint32_t* frac);

// -(hz * rate) truncated toward zero, with the width decisions of
// core/shiftwidth.h.
int16_t soft_shift(uint32_t hz, const uint8_t rate[8]);
