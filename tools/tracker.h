// The way the common PC trackers keep a transceiver tuned, as a reference
// for the driver: every `cycle_s` seconds (their default is one) the tracker
// recomputes the exact shift of both bands from the orbit and sends both
// frequencies at once; the transceiver holds them until the next send.
#pragma once
#include <stdint.h>
#include "tools/hostpass.h"
#include "tools/passmodel.h"

namespace tracker {

// The tracker's sends over driver ticks 1..nticks, tick k lying at pass
// time t_first + (k - 1) / TICKS_PER_S, in the form the driver's host run
// gives (hold_hz = hz: it has nothing to extrapolate). It sends at the
// first tick of every cycle, the true frequency of that tick to the nearest
// hertz.
hostpass::run run(const passmodel::pass& ps, double t_first, int64_t nticks, const uint32_t base_hz[2],
                  double cycle_s = 1.0);

}  // namespace tracker
