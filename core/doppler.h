// Doppler computation: the raw shift of a band and the per-band estimator.
#pragma once
#include <stdint.h>

// Raw shift of `band` in Hz for the current range rate, truncated toward
// zero; brackets its floating-point work with the context routines.
int16_t calc_doppler(uint16_t band);
// One estimator step for `band`: doppler, lastdoppler, estimator, freq.
void calc(uint16_t band);

// delta * elapsed / ticks, the product held to 32 bits and the result to 16;
// 0 for no ticks.
int16_t extrapolate(int16_t delta, int32_t elapsed, int16_t ticks);
int16_t sat16(int32_t v);
// base_freq[band] corrected by a shift, modulo 2^32.
uint32_t corrected(uint16_t band, int32_t shift);
