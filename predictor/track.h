// The predictor's work after the timer's end-of-interrupt: following the
// DOS clock through the BIOS tick count, opening and closing the delivery
// window around a pass, sampling the model and preparing the next table
// of range rates.
#pragma once
#include <stdint.h>
#include "predictor/state.h"

// Starts the clock: the DOS date at start (year, month, day) and the BIOS
// count read with it; offset_min is minus the DOS clock's offset from UTC
// plus the trim, in minutes.
void pm_start(int32_t y, int32_t mo, int32_t d, uint32_t count, double offset_min);

// Whether the hook is to call pm_work at this count (after pm_seen and
// pm_adv were updated by it).
inline bool pm_due(uint32_t count)
{
    return pm_adv != 1 || pm_date_new || (int32_t)(count - pm_wake) >= 0;
}

// The work: `count` is the BIOS count after this tick's increment; the
// table it prepares is for the next tick on, whose hook delivers the value
// of the count it finds on entry (this one).
void pm_work(uint32_t count);

// The model at tick p of the current day: range rate over c and elevation.
// False (and pm.fault set) on a model error.
bool pm_sample(int32_t p, double* rate, double* el_deg);
