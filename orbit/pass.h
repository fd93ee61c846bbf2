// Passes over the station: rise, culmination and set above a minimum
// elevation.
#pragma once
#include "orbit/observer.h"
#include "orbit/sgp4.h"

struct pass { jdate rise, culm, set; double max_el_deg; double rise_az_deg, set_az_deg; };
// Next pass with max elevation above min_el_deg that is still in progress
// at or starting after `from`, within `horizon_days`. Returns 0 found,
// 1 none, or an sgp4 error code + 100. A pass in progress at `from` has
// its rise at `from` or earlier, as it was.
int pass_next(const sgp4_model* m, jdate epoch, const station* s, jdate from,
              double min_el_deg, double horizon_days, pass* out);
