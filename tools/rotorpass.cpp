/*
 * Turns a satellite pass into whole-second samples, plans rotor movement on coarse ones, then
 * follows the plan on samples one second apart, collecting each text with its time. The measuring
 * step replays those texts into a simulated rotor and compares its direction with the true one. It
 * reads the plan and texts already in the result, so both must be filled first. The file writer
 * derives its stretch and samples the same way, so it stores the input the host run uses.
 */
#include "tools/rotorpass.h"
#include <cmath>
#include <cstdio>
#include <vector>
#include "bench/host/rotsim.h"
#include "rotor/angles.h"
#include "rotor/follow.h"

namespace rotorpass {

using namespace passmodel;

namespace {

// Angles are in tenths of a degree: an azimuth of 123.46 becomes 1235, then goes through ang_norm,
// since rounding can reach a full turn.
rot_sample sample_at(const pass& ps, double t)
{
    return {(int32_t)std::lround(t), ang_norm((int32_t)std::lround(azimuth_at(ps, t) * 10)),
            (int16_t)std::lround(look_at(ps, t).elevation_deg * 10)};
}

std::vector<rot_sample> samples(const pass& ps, double from, double to, int step)
{
    std::vector<rot_sample> s;
    for (double t = from; t <= to; t += step) s.push_back(sample_at(ps, t));
    return s;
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

stretch stretch_of(const pass& ps, const rot_config& c)
{
    double rise = rise_s(ps), set = set_s(ps);
    // Looks for the first whole second at or above the pointing elevation; if there is none, the
    // geometric rise stays.
    for (double t = std::ceil(rise); t <= set; t += 1)
        if (look_at(ps, t).elevation_deg * 10 >= c.point_el) {
            rise = t;
            break;
        }
    // With the start found at 100 and pre_s 30, the stretch begins at 60, unless the pass itself
    // begins later.
    return {std::fmax(std::ceil(first_s(ps)), std::floor(rise) - c.pre_s - 10), std::fmin(std::floor(last_s(ps)), std::ceil(set) + 10)};
}

void measure(const pass& ps, const rot_config& c, double speed_deg_s, double start_az, double start_el, double from,
             double to, result& r)
{
    bench::RotModel m;
    m.proto = c.proto == ROT_GS232 ? bench::RotProto::gs232 : bench::RotProto::easycomm;
    m.range = c.range / 10.0;
    m.max_el = c.flip ? 180 : 90;
    m.speed = speed_deg_s;
    m.az = m.to_az = start_az;
    m.el = m.to_el = start_el;
    m.t = from;
    double sum = 0, last_az = m.az;
    int n = 0;
    size_t next = 0;
    // Time comes from the tick number, not from repeated addition, so rounding does not build up.
    for (int64_t k = 0;; k++) {
        double t = from + k / TICKS_PER_S;
        if (t > to) break;
        // Texts due by this tick go in before the model advances. The index never moves back, so
        // r.sent must be in time order.
        for (; next < r.sent.size() && r.sent[next].first <= t; next++) m.feed(r.sent[next].second, r.sent[next].first);
        m.advance(t);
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
        // Updated outside the followed part too, so the turn to the starting position does not
        // enter the travel.
        last_az = m.az;
    }
    r.texts = (int)r.sent.size();
    r.rms_err = n ? std::sqrt(sum / n) : 0;
    r.malformed = m.malformed();
}

result run(const pass& ps, const rot_config& c, double speed_deg_s, double start_az, double start_el, int plan_step_s)
{
    result r;
    stretch st = stretch_of(ps, c);
    std::vector<rot_sample> coarse = samples(ps, st.from, st.to, plan_step_s);
    rot_planner pl;
    if (rot_plan_begin(&pl, &c, coarse.data(), (uint16_t)coarse.size(), (int16_t)std::lround(start_az * 10),
                       (int16_t)std::lround(start_el * 10)) != 0)
        return r;
    // Each call does part of the search; the best plan is taken once it returns zero.
    while (rot_plan_step(&pl)) {
    }
    r.plan = pl.best;
    // Once a second the follower is asked and its text goes out at once.
    rot_follow f;
    rot_follow_start(&f, &r.plan);
    for (const rot_sample& x : samples(ps, st.from, st.to, 1)) {
        uint16_t len = rot_follow_step(&f, &c, x.t, x.az, x.el);
        if (len) {
            r.sent.push_back({(double)x.t, std::string(f.text, len)});
            // The text is copied out before the follower is told it went.
            rot_follow_sent(&f);
        }
    }
    measure(ps, c, speed_deg_s, start_az, start_el, st.from, st.to, r);
    return r;
}

// Low byte first, keeping 16 bits: -2 is written as FE FF.
static void put16(std::FILE* f, int v)
{
    std::fputc(v & 0xFF, f);
    std::fputc((v >> 8) & 0xFF, f);
}

// The count comes first, and each time takes two words, low word first.
static void put_samples(std::FILE* f, const std::vector<rot_sample>& s)
{
    put16(f, (int)s.size());
    for (const rot_sample& x : s) {
        put16(f, x.t & 0xFFFF);
        put16(f, (x.t >> 16) & 0xFFFF);
        put16(f, x.az);
        put16(f, x.el);
    }
}

bool write_rotpass(const std::string& path, const pass& ps, const rot_config& c, int plan_step_s)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    stretch st = stretch_of(ps, c);
    std::fputc(c.proto, f);
    std::fputc(c.flip, f);
    put16(f, c.range);
    put16(f, c.min_move);
    put16(f, c.point_el);
    put16(f, c.pre_s);
    put16(f, c.speed);
    std::fputc(c.park, f);
    put16(f, c.park_az);
    put16(f, c.park_el);
    put_samples(f, samples(ps, st.from, st.to, plan_step_s));
    put_samples(f, samples(ps, st.from, st.to, 1));
    return std::fclose(f) == 0;
}

}  // namespace rotorpass
