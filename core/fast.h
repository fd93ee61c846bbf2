// Fast tracking: one band computed and sent every `ft` ticks, in place of
// the 21-phase update cycle while updating is continuous.
#pragma once
#include <stdint.h>

// Ticks between two refreshes of the status display in fast tracking.
inline constexpr uint16_t FAST_DISPLAY_TICKS = 18;

// The fast step of one work pass: a band's turn when ft ticks have passed
// since the last one, else at most a refresh of the display.
void fast_step();
// The shift of `band` expected at the middle of the `hold` ticks until its
// next send, from the slope between the deliveries it saw; sets doppler and
// freq of the band.
void fast_calc(uint16_t band, uint16_t hold);
