// The rotor output run over a real pass on the host: the rotor core plans
// the pass from samples of its truth (as the predictor would, one every few
// seconds), follows it once a second, and the bench's rotor model takes
// every text and turns; the pointing error is the angle between where the
// antennas point and the true direction, at every timer tick the
// satellite is above the pointing elevation.
#pragma once
#include <string>
#include "rotor/plan.h"
#include "tools/passmodel.h"

namespace rotorpass {

struct result {
    rot_plan plan;
    double max_err = 0;     // degrees
    double rms_err = 0;
    double max_err_t = 0;   // when, seconds from closest approach
    int texts = 0;
    int malformed = 0;      // lines the rotor model refused
    double travel = 0;      // degrees the azimuth axis turned while following
};

// The rotor stands at (start_az, start_el), rotor degrees, when the pass is
// planned; `plan_step_s` apart the samples planned on.
result run(const passmodel::pass& ps, const rot_config& c, double speed_deg_s, double start_az = 0,
           double start_el = 0, int plan_step_s = 5);
// The plan's kind as the manual names it.
const char* kind_name(uint8_t kind);

}  // namespace rotorpass
