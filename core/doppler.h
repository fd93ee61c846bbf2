// Doppler computation: the raw shift of a band and the per-band estimator.
#pragma once
#include <stdint.h>

// Raw shift of `band` in Hz for the current range rate, truncated toward
// zero; brackets its floating-point work with the context routines.
int16_t calc_doppler(uint16_t band);
// One estimator step for `band`: doppler, lastdoppler, estimator, freq.
void calc(uint16_t band);
