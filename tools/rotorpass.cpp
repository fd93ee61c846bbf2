#include "tools/rotorpass.h"
#include <cmath>
#include <vector>
#include "bench/host/rotsim.h"
#include "rotor/angles.h"
#include "rotor/follow.h"

namespace rotorpass {

using namespace passmodel;

namespace {

rot_sample sample_at(const pass& ps, double t)
{
    return {(int32_t)std::lround(t), ang_norm((int32_t)std::lround(azimuth_at(ps, t) * 10)),
            (int16_t)std::lround(look_at(ps, t).elevation_deg * 10)};
}

}  // namespace

const char* kind_name(uint8_t kind)
{
    switch (kind) {
    case ROT_PLAN_FIT: return "followed";
    case ROT_PLAN_HELD: return "held at the stop";
    case ROT_PLAN_OVERTOP: return "over the top";
    case ROT_PLAN_TURN: return "one turn";
    }
    return "?";
}

result run(const pass& ps, const rot_config& c, double speed_deg_s, double start_az, double start_el,
           int plan_step_s)
{
    result r;
    double from = std::ceil(first_s(ps)), to = std::floor(last_s(ps));
    std::vector<rot_sample> coarse;
    for (double t = from; t <= to; t += plan_step_s) coarse.push_back(sample_at(ps, t));
    rot_planner pl;
    if (rot_plan_begin(&pl, &c, coarse.data(), (uint16_t)coarse.size(), (int16_t)std::lround(start_az * 10),
                       (int16_t)std::lround(start_el * 10)) != 0)
        return r;
    while (rot_plan_step(&pl)) {
    }
    r.plan = pl.best;

    bench::RotModel m;
    m.proto = c.proto == ROT_GS232 ? bench::RotProto::gs232 : bench::RotProto::easycomm;
    m.range = c.range / 10.0;
    m.max_el = c.flip ? 180 : 90;
    m.speed = speed_deg_s;
    m.az = m.to_az = start_az;
    m.el = m.to_el = start_el;
    m.t = from;
    rot_follow f;
    rot_follow_start(&f, &r.plan);
    double sum = 0, last_az = m.az;
    int n = 0;
    // Each second the follower is asked and its text goes out at once; the
    // error is measured at every tick in between.
    for (int64_t k = 0;; k++) {
        double t = from + k / TICKS_PER_S;
        if (t > to) break;
        m.advance(t);
        if (std::floor(t) != std::floor(from + (k - 1) / TICKS_PER_S) || k == 0) {
            rot_sample x = sample_at(ps, std::floor(t));
            uint16_t len = rot_follow_step(&f, &c, x.t, x.az, x.el);
            if (len) {
                m.feed(std::string(f.text, len), t);
                rot_follow_sent(&f);
                r.texts++;
            }
        }
        if (t >= r.plan.rise_t && t <= r.plan.set_t) {
            double az, el;
            bench::rotor_sky(m.az, m.el, &az, &el);
            double e = bench::sky_angle(az, el, azimuth_at(ps, t), look_at(ps, t).elevation_deg);
            if (e > r.max_err) {
                r.max_err = e;
                r.max_err_t = t;
            }
            sum += e * e;
            n++;
            r.travel += std::fabs(m.az - last_az);
        }
        last_az = m.az;
    }
    r.rms_err = n ? std::sqrt(sum / n) : 0;
    r.malformed = m.malformed();
    return r;
}

}  // namespace rotorpass
