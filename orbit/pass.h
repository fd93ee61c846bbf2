// Passes over the station: rise, culmination and set, and the pass search
// for a start-up message or a rotor's plan.
#pragma once
#include "orbit/observer.h"
#include "orbit/sgp4.h"

struct pass { jdate rise, culm, set; double max_el_deg; double rise_az_deg, set_az_deg; };
// Next pass with max elevation above min_el_deg that is still in progress
// at or starting after `from`, within `horizon_days`. Returns 0 found,
// 1 none, or an sgp4 error code + 100. Rise and set are where the
// elevation crosses 0 degrees; a pass in progress at `from` keeps its
// earlier rise.
int pass_next(const sgp4_model* m, jdate epoch, const station* s, jdate from,
              double min_el_deg, double horizon_days, pass* out);
// The same with rise and set where the elevation crosses horizon_deg
// (a station's mask, or the elevation from which a program delivers).
int pass_find(const sgp4_model* m, jdate epoch, const station* s, jdate from, double horizon_deg,
              double min_el_deg, double horizon_days, pass* out);
