// The rotor output run over a real pass on the host: the rotor core plans
// the pass from samples of its truth (as the predictor would, one every few
// seconds) and follows it once a second; the bench's rotor model takes
// every text at the second it was sent and turns. The pointing error is
// the angle between where the antennas point and the true direction, at
// every timer tick the satellite is above the pointing elevation. The same
// measure serves the texts the DOS build sent (ROTPASS.COM).
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "rotor/plan.h"
#include "tools/passmodel.h"

namespace rotorpass {

// A text and the pass second it was sent at.
using Sent = std::vector<std::pair<double, std::string>>;

struct result {
    rot_plan plan;
    Sent sent;
    double max_err = 0;     // degrees
    double rms_err = 0;
    double max_err_t = 0;   // when, seconds from closest approach
    int texts = 0;
    int malformed = 0;      // lines the rotor model refused
    double travel = 0;      // degrees the azimuth axis turned while following
};

// The pass's stretch from `lead_s` before the followed part to 10 s after.
struct stretch {
    double from, to;
};
stretch stretch_of(const passmodel::pass& ps, const rot_config& c);

// The rotor stands at (start_az, start_el), rotor degrees, when the pass is
// planned; `plan_step_s` apart the samples planned on.
result run(const passmodel::pass& ps, const rot_config& c, double speed_deg_s, double start_az = 0,
           double start_el = 0, int plan_step_s = 5);
// The error of texts sent over [from, to], followed from rise_t to set_t
// (r.plan's), into r.
void measure(const passmodel::pass& ps, const rot_config& c, double speed_deg_s, double start_az, double start_el,
             double from, double to, result& r);
// The file ROTPASS.COM reads: the settings, the planning samples and the
// samples one a second over the stretch.
bool write_rotpass(const std::string& path, const passmodel::pass& ps, const rot_config& c, int plan_step_s = 5);
// The plan's kind as the manual names it.
const char* kind_name(uint8_t kind);

}  // namespace rotorpass
