// Fast tracking's interval, as both option parsers read and check it.
#pragma once
#include <stdint.h>
#include "core/state.h"

// The longest interval taken: 18 ticks, about one second (with both bands
// updated, each then gets a frequency about every two seconds). Longer ones
// track no better than the update cycle does.
inline constexpr uint16_t FAST_TICKS_MAX = 18;

// The value of /ft= in ticks: read as every number is, modulo 2^32, and
// held at 65535 above 16 bits, so that no value too large for the field
// comes out small (65536 is not 0, -1 is not taken).
uint16_t fast_ticks(const char* value);
// True when `ticks` is 0 (fast tracking off), or at most FAST_TICKS_MAX and
// one band update every `ticks` timer ticks keeps the line at most half
// busy at the speed and framing of `line`.
bool fast_fits(uint16_t ticks, const com_params* line);
// Rejects `arg`, whose interval `ticks` does not fit `line`: the message of
// every refused option, then a line saying why (the speed the interval
// needs, or the longest one taken). Returns 1, the result of a rejection.
int16_t fast_refused(const char* arg, uint16_t ticks, const com_params* line);
