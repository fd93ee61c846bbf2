// Fast tracking's interval, as both option parsers check it.
#pragma once
#include <stdint.h>
#include "core/state.h"

// True when one band update every `ticks` timer ticks keeps the line at
// most half busy at the speed and framing of `line` (0: fast tracking off).
bool fast_fits(uint16_t ticks, const com_params* line);
