// The pass planner and the follower on passes of a satellite on a circular
// orbit over a spherical Earth, driving the bench's rotor model at 6
// degrees a second: where the end stop is met, overlap and flip, the
// smallest move, pre-positioning and parking.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "bench/host/rotsim.h"
#include "rotor/angles.h"
#include "rotor/follow.h"
#include "rotor/plan.h"

namespace {

const double D = M_PI / 180;

// A pass whose closest point lies at azimuth `caz` and `beta` degrees of
// arc from the station, the satellite heading towards azimuth `head` there,
// 400 km up; samples every `step` seconds from 400 s before to 400 s after.
std::vector<rot_sample> make_pass(double caz, double beta, double head, int step = 1)
{
    const double R = 6371, H = 400, w = 7.67 / (R + H);
    double n0[3] = {std::sin(beta * D) * std::sin(caz * D), std::sin(beta * D) * std::cos(caz * D), std::cos(beta * D)};
    double hd[3] = {std::sin(head * D), std::cos(head * D), 0};
    double k = hd[0] * n0[0] + hd[1] * n0[1] + hd[2] * n0[2];
    double m[3] = {hd[0] - k * n0[0], hd[1] - k * n0[1], hd[2] - k * n0[2]};
    double ml = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    std::vector<rot_sample> s;
    for (int t = -400; t <= 400; t += step) {
        double r[3];
        for (int i = 0; i < 3; i++)
            r[i] = (R + H) * (std::cos(w * t) * n0[i] + std::sin(w * t) * m[i] / ml) - (i == 2 ? R : 0);
        double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        double el = std::asin(r[2] / d) / D, az = std::atan2(r[0], r[1]) / D;
        s.push_back({t, ang_norm((int32_t)std::lround(az * 10)), (int16_t)std::lround(el * 10)});
    }
    return s;
}

rot_config config(int16_t range, uint8_t flip, uint8_t proto = ROT_GS232)
{
    rot_config c{};
    c.proto = proto;
    c.flip = flip;
    c.range = range;
    c.min_move = 10;
    c.point_el = 0;
    c.pre_s = 60;
    c.speed = 60;
    return c;
}

rot_plan plan_of(const rot_config& c, const std::vector<rot_sample>& s, int16_t az = 0, int16_t el = 0)
{
    rot_planner pl;
    EXPECT_EQ(rot_plan_begin(&pl, &c, s.data(), (uint16_t)s.size(), az, el), 0);
    while (rot_plan_step(&pl)) {
    }
    return pl.best;
}

struct PassRun {
    rot_plan plan;
    double max_err = 0, rms = 0;   // over the followed stretch, degrees
    int texts = 0, malformed = 0;
    double max_jump = 0;           // largest azimuth change between two texts sent while following
    double min_az = 1e9, max_az = -1e9, max_el = 0;
    std::vector<bench::RotLine> lines;
};

// Plans on samples 5 seconds apart, as the predictor does, then follows
// the pass second by second from 120 s before the rise, the rotor model
// taking every text at once.
PassRun follow_pass(const rot_config& c, const std::vector<rot_sample>& s, const std::vector<rot_sample>& coarse,
                    double start_az = 0, double start_el = 0)
{
    PassRun r;
    r.plan = plan_of(c, coarse, (int16_t)(start_az * 10), (int16_t)(start_el * 10));
    bench::RotModel m;
    m.proto = c.proto == ROT_GS232 ? bench::RotProto::gs232 : bench::RotProto::easycomm;
    m.range = c.range / 10.0;
    m.speed = 6;
    m.az = m.to_az = start_az;
    m.el = m.to_el = start_el;
    m.t = s.front().t;
    rot_follow f;
    rot_follow_start(&f, &r.plan);
    double sum = 0;
    int n = 0;
    double last_az = -1;
    for (const rot_sample& x : s) {
        if (x.t < r.plan.rise_t - 120) continue;
        m.advance(x.t);
        uint16_t len = rot_follow_step(&f, &c, x.t, x.az, x.el);
        if (len) {
            m.feed(std::string(f.text, len), x.t);
            if (f.phase == ROT_TRACK && last_az >= 0) r.max_jump = std::max(r.max_jump, std::fabs(m.to_az - last_az));
            last_az = m.to_az;
            rot_follow_sent(&f);
            r.texts++;
        }
        r.min_az = std::min(r.min_az, m.to_az);
        r.max_az = std::max(r.max_az, m.to_az);
        r.max_el = std::max(r.max_el, m.to_el);
        if (x.t >= r.plan.rise_t && x.t <= r.plan.set_t) {
            double az, el;
            bench::rotor_sky(m.az, m.el, &az, &el);
            double e = bench::sky_angle(az, el, x.az / 10.0, x.el / 10.0);
            r.max_err = std::max(r.max_err, e);
            sum += e * e;
            n++;
        }
    }
    r.rms = n ? std::sqrt(sum / n) : 0;
    r.malformed = m.malformed();
    r.lines = m.log;
    return r;
}

struct PassCase {
    const char* name;
    double caz, beta, head;   // the pass
    int16_t range;
    uint8_t flip;
    unsigned kinds;           // the plans expected, 1 << ROT_PLAN_x
    double max_err;           // the largest pointing error allowed, degrees
    int16_t first_az;         // the rotor azimuth at the rise, -1: any
};
const unsigned FIT = 1 << ROT_PLAN_FIT, HELD = 1 << ROT_PLAN_HELD, OVERTOP = 1 << ROT_PLAN_OVERTOP,
               TURN = 1 << ROT_PLAN_TURN;

// North-crossing passes meet the end stop of a rotor that starts at north;
// with the overlap or the flip they are followed without a turn, without
// them the rotor is held at the stop or turns once, where it costs least.
TEST(RotorPlan, PassesAcrossTheEndStop)
{
    const PassCase cases[] = {
        // low in the east: nothing to meet
        {"east", 90, 14, 0, 3600, 0, FIT, 2, -1},
        // low in the north, from north-west (314) to north-east (46)
        {"north, overlap", 0, 14, 90, 4500, 0, FIT, 2, 3138},
        {"north, flip", 0, 14, 90, 3600, 1, FIT, 2, 1338},
        // neither: one full turn while following, where the least is lost
        {"north, neither", 0, 14, 90, 3600, 0, TURN, 170, -1},
        {"north late, neither", 340, 14, 90, 3600, 0, TURN, 170, -1},
        // rising just west of north: the rotor waits at the stop on the far
        // side, the turn done before the rise
        {"north early, neither", 40, 14, 130, 3600, 0, HELD, 7, 0},
        {"north early, overlap", 40, 14, 130, 4500, 0, FIT, 2, -1},
        // overhead from south to north: the azimuth swings at the top
        {"overhead", 0, 0.5, 0, 3600, 0, FIT, 30, -1},
        {"overhead, flip", 0, 0.5, 0, 3600, 1, OVERTOP, 4, -1},
        {"overhead north-west, flip", 45, 0.5, 315, 3600, 1, FIT | OVERTOP, 4, -1},
    };
    for (const PassCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        rot_config c = config(pc.range, pc.flip);
        PassRun r = follow_pass(c, make_pass(pc.caz, pc.beta, pc.head), make_pass(pc.caz, pc.beta, pc.head, 5));
        EXPECT_TRUE(pc.kinds & (1u << r.plan.kind)) << "plan " << (int)r.plan.kind;
        if (pc.first_az >= 0) {
            EXPECT_NEAR(r.plan.first_az, pc.first_az, 20);
        }
        EXPECT_EQ(r.malformed, 0);
        EXPECT_GE(r.min_az, 0);
        EXPECT_LE(r.max_az, pc.range / 10.0);
        EXPECT_LE(r.max_el, pc.flip ? 180 : 90);
        EXPECT_LE(r.max_err, pc.max_err);
        if (!(pc.kinds & TURN)) {
            EXPECT_LT(r.max_jump, 270) << "a full turn while following";
        }
    }
}

// The smallest move: while following, each text moves an axis by at least
// that much, and the antennas stay within about that of the satellite.
TEST(RotorFollow, SmallestMove)
{
    const int16_t moves[] = {5, 20, 50};
    int last_texts = 1 << 30;
    for (int16_t mm : moves) {
        SCOPED_TRACE(mm);
        rot_config c = config(4500, 0, ROT_EASYCOMM);
        c.min_move = mm;
        PassRun r = follow_pass(c, make_pass(20, 10, 110), make_pass(20, 10, 110, 5));
        double paz = -1, pel = 0;
        for (const bench::RotLine& l : r.lines) {
            if (l.t > r.plan.rise_t && l.t <= r.plan.set_t && paz >= 0) {
                EXPECT_GE(std::max(std::fabs(l.az - paz), std::fabs(l.el - pel)), mm / 10.0 - 1e-9) << l.text;
            }
            paz = l.az;
            pel = l.el;
        }
        EXPECT_LE(r.max_err, mm / 10.0 + 1.5);
        EXPECT_LT(r.texts, last_texts);
        last_texts = r.texts;
    }
}

// Nothing before the pre-positioning time; then the rise point, following,
// and the parking position once after the set; a text the line did not
// take stays owed, replaced by the newest.
TEST(RotorFollow, PrePositionFollowPark)
{
    rot_config c = config(3600, 0);
    c.park = 1;
    c.park_az = 1800;
    c.park_el = 900;
    c.pre_s = 90;
    std::vector<rot_sample> s = make_pass(90, 10, 0);
    rot_plan p = plan_of(c, s);
    rot_follow f;
    rot_follow_start(&f, &p);
    std::vector<std::pair<int32_t, std::string>> sent;
    for (const rot_sample& x : s) {
        bool line_busy = x.t > p.rise_t + 10 && x.t < p.rise_t + 20;
        uint16_t n = rot_follow_step(&f, &c, x.t, x.az, x.el);
        if (n && !line_busy) {
            sent.push_back({x.t, std::string(f.text, n)});
            rot_follow_sent(&f);
        }
    }
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent.front().first, p.pre_t);
    char want[ROT_TEXT_MAX];
    EXPECT_EQ(sent.front().second, std::string(want, rot_point_text(ROT_GS232, p.first_az, p.first_el, want)));
    EXPECT_GE(sent[1].first, p.rise_t);
    EXPECT_EQ(sent.back().second, "W180 090\r");
    EXPECT_EQ(sent.back().first, p.set_t + 1);
    EXPECT_EQ(f.phase, ROT_DONE);
    // the busy stretch: nothing went out in it, and the first text after it
    // is the position of that moment, not an old one
    for (size_t i = 1; i < sent.size(); i++) {
        EXPECT_FALSE(sent[i].first > p.rise_t + 10 && sent[i].first < p.rise_t + 20);
        if (sent[i].first >= p.rise_t + 20 && sent[i - 1].first <= p.rise_t + 10) {
            const rot_sample& x = s[sent[i].first - s.front().t];
            EXPECT_EQ(sent[i].second, std::string(want, rot_point_text(ROT_GS232, x.az, x.el, want)));
        }
    }
}

// A pass that never reaches the pointing elevation is not followed.
TEST(RotorPlan, PassBelowThePointingElevation)
{
    rot_config c = config(3600, 0);
    c.point_el = 100;
    std::vector<rot_sample> s = make_pass(90, 16, 0);   // about 4 degrees high
    rot_planner pl;
    EXPECT_EQ(rot_plan_begin(&pl, &c, s.data(), (uint16_t)s.size(), 0, 0), 1);
    c.point_el = 20;
    ASSERT_EQ(rot_plan_begin(&pl, &c, s.data(), (uint16_t)s.size(), 0, 0), 0);
    EXPECT_GE(s[pl.first].el, 20);
    EXPECT_LT(s[pl.first - 1].el, 20);
}

}  // namespace
