// PELLUMAR.COM pointing the antennas on the station bench: the ISS's 87
// degree pass (iss-high, the DOS clock set four minutes before the rise),
// the predictor with a GS-232 rotor of 450 degrees on COM2 (a second
// SEREXT, its nullmodem line to the rotor simulator), SINTROVA on COM1
// tracking from the predictor's range rates. The PC timer runs 32 times
// faster once everything is installed, the simulator's clock with it: the
// 16 minutes take about 30 s.
//
// Checked: every rotor line well formed; the antennas (the simulator's
// rotor, turning 6 degrees a second) follow the pass, the pointing error
// measured against the pass table's truth; the transceiver got only the
// driver's own texts and kept being tuned through the pass.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include "bench/host/harness.h"
#include "bench/host/rotsim.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"
#include "tools/passmodel.h"
#include "tools/rotorpass.h"

using namespace bench;

namespace {

// Seconds of the day of a "YYYY-MM-DD HH:MM:SS.sss UTC" text.
double day_seconds(const std::string& utc)
{
    int h = 0, m = 0;
    double s = 0;
    std::sscanf(utc.c_str() + 11, "%d:%d:%lf", &h, &m, &s);
    return h * 3600.0 + m * 60.0 + s;
}

TEST(RotorPellumar, PointsTheAntennasThroughTheIssHighPass)
{
    const uint16_t speedup = 32;
    RotSimOptions ro;
    ro.range = 450;
    ro.time_scale = speedup;
    RotSim rot(ro);
    ASSERT_TRUE(rot.listening());
    StationOptions o;
    o.ports = {nullmodem_line(2, rot.port())};
    o.timeout_s = 150;
    Station s("rotorpm", o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"PELLUMAR", "SEREXT", "SINTROVA", "PROBE", "SETCLOCK"}) s.tool(t);
    SKIP_IF_MISSING(s);
    put_file(s.folder(), std::string(SINTROVA_SOURCE_DIR) + "/tools/orbits/iss.tle", "ISS.TLE");

    passmodel::pass ps = passmodel::load_or_die("iss-high");
    const double tca_day = day_seconds(ps.tca_utc);   // the truth's time 0
    // From 16:30:00 to about two minutes after the set (16:45:18).
    const double start_day = 16 * 3600.0 + 30 * 60.0, end_day = tca_day + passmodel::set_s(ps) + 120;
    const int wait = (int)((end_day - start_day) * passmodel::TICKS_PER_S);

    s.line("SETCLOCK 2022 3 25 16 30 0");
    s.step("SX2", "SEREXT 2");
    s.step("SX1", "SEREXT 1");
    s.step("PM", "PELLUMAR /tle=ISS.TLE /lat=47.0707 /lon=15.4395 /alt=360 /rp=2 /rr=450 /rm=1");
    s.step("INST", "SINTROVA /f1=145990000 /f2=437800000 /ba=2 /ui=36");
    s.line("PROBE PIT " + hex(pit_divisor(speedup)));
    s.line("PROBE WAIT " + std::to_string(wait));
    s.line("PROBE PIT 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("SX2"), 0) << s.out("SX2");
    ASSERT_EQ(s.status("PM"), 0) << s.out("PM");
    EXPECT_NE(s.out("PM").find("Rotor: GS-232 on COM2, 450 degrees"), std::string::npos) << s.out("PM");
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    std::vector<RotLine> lines = rot.lines();
    int bad = 0, queries = 0;
    std::vector<RotLine> points;
    for (const RotLine& l : lines) {
        bad += !l.ok;
        if (l.text == "C2") queries++;
        else points.push_back(l);
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(queries, 10) << "the predictor asks where the rotor stands between moves";
    ASSERT_GT(points.size(), 100u);

    // The simulator's clock against the pass: the offset that brings the
    // positions commanded while following nearest the satellite's
    // directions at the moments they arrived.
    auto mean_err = [&](double off) {
        double sum = 0;
        int n = 0;
        for (size_t i = 1; i < points.size(); i++) {
            double t = points[i].t - off - tca_day;
            if (t < passmodel::rise_s(ps) + 20 || t > passmodel::set_s(ps) - 20) continue;
            double az, el;
            rotor_sky(points[i].az, points[i].el, &az, &el);
            sum += sky_angle(az, el, passmodel::azimuth_at(ps, t), passmodel::look_at(ps, t).elevation_deg);
            n++;
        }
        return n > 50 ? sum / n : 1e9;
    };
    // The first position is the rise point, sent 90 s before the rise.
    double guess = points[0].t - (tca_day + passmodel::rise_s(ps) - 90), best = guess, best_err = 1e9;
    for (double off = guess - 30; off <= guess + 30; off += 0.1) {
        double e = mean_err(off);
        if (e < best_err) {
            best_err = e;
            best = off;
        }
    }
    rotorpass::result res;
    for (const RotLine& l : points) res.sent.push_back({l.t - best - tca_day, l.text + "\r"});
    res.plan.rise_t = (int32_t)std::ceil(passmodel::rise_s(ps));
    res.plan.set_t = (int32_t)std::floor(passmodel::set_s(ps));
    rot_config c{};
    c.range = 4500;
    rotorpass::measure(ps, c, 6, 0, 0, res.sent.front().first - 1, passmodel::set_s(ps) + 60, res);
    std::printf("PELLUMAR's rotor on the ISS's 87 degree pass: %zu positions, %d queries; pointing error "
                "largest %.1f deg (at %+.0f s), rms %.2f deg\n",
                points.size(), queries, res.max_err, res.max_err_t, res.rms_err);
    EXPECT_LT(res.max_err, 15.0);
    EXPECT_LT(res.rms_err, 3.0);
    // Parked? Not asked for: the last position is the set's.
    EXPECT_NEAR(points.back().el, 0, 2);

    int trx_bad = 0, freqs = 0;
    for (const TrxCommand& t : s.trx().commands()) {
        trx_bad += !t.exact;
        freqs += t.text.size() == 14 && t.text[0] == 'F';
    }
    EXPECT_EQ(trx_bad, 0);
    EXPECT_GT(freqs, 200) << "the driver stopped tuning";
    EXPECT_FALSE(s.overrun());
}

}  // namespace
