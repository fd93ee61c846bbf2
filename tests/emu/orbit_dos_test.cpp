// The orbit core's DOS build (ORBITCHK.COM, the coprocessor) in DOSBox
// against the host build: the same verification states, look angles and
// pass. DOSBox's coprocessor computes in double precision, not the 387's
// 80 bits, and its transcendental instructions are the host's library
// functions, so the two builds agree to rounding, not to the bit.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "bench/host/dosbox.h"
#include "orbit/pass.h"
#include "orbit/tle.h"

using namespace bench;

namespace {

struct row {
    std::string tag;
    std::vector<double> v;
};

// "tag hi lo hi lo ..." lines: each pair the bits of one double.
std::vector<row> read_rows(const std::string& text)
{
    std::vector<row> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        std::istringstream w(l);
        row r;
        w >> r.tag;
        std::string hi, lo;
        while (w >> hi >> lo) {
            uint64_t bits = (std::stoull(hi, nullptr, 16) << 32) | std::stoull(lo, nullptr, 16);
            double d;
            std::memcpy(&d, &bits, 8);
            r.v.push_back(d);
        }
        out.push_back(r);
    }
    return out;
}

const char* iss = "ISS (ZARYA)\n"
                  "1 25544U 98067A   22084.12316441  .00006730  00000+0  12782-3 0  9996\n"
                  "2 25544  51.6446  32.9367 0004076 310.4490 170.3824 15.49536326332148\n";
const char* case5 = "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n"
                    "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667\n";

void init(const char* text, tle* t, sgp4_model* m)
{
    tle_error e;
    ASSERT_EQ(tle_find(text, (uint32_t)std::strlen(text), nullptr, t, &e), TLE_FOUND);
    ASSERT_EQ(sgp4_init(m, t), SGP4_OK);
}

// The verification file's listed state of case 5 at `t` minutes.
bool listed(double t, double r[3], double v[3])
{
    std::ifstream in(std::string(SGP4_VERIFICATION_DIR) + "/tcppver.out");
    std::string l;
    bool in5 = false;
    while (std::getline(in, l)) {
        if (l.find("xx") != std::string::npos) {
            in5 = l.rfind("5 xx", 0) == 0;
            continue;
        }
        std::istringstream w(l);
        double tt;
        if (in5 && (w >> tt) && tt == t) return bool(w >> r[0] >> r[1] >> r[2] >> v[0] >> v[1] >> v[2]);
    }
    return false;
}

TEST(OrbitDos, CoprocessorBuildMatchesTheHostBuild)
{
    DosboxRun run;
    run.folder = make_scenario_dir("orbitchk");
    put_file(run.folder, dos_bin_dir() + "/ORBITCHK.COM", "ORBITCHK.COM");
    run.autoexec = {"ORBITCHK.COM > OUT.TXT"};
    // The cycle counter, at one instruction a cycle (normal core).
    run.cputype = "pentium_slow";
    run.cycles = "fixed 20000";
    auto res = run_dosbox(run);
    ASSERT_FALSE(res.timed_out) << res.log;
    std::string out = read_text(run.folder + "/OUT.TXT");
    std::vector<row> rows = read_rows(out);

    tle t5, ti;
    sgp4_model m5, mi;
    init(case5, &t5, &m5);
    init(iss, &ti, &mi);
    jdate epoch = tle_epoch(&ti);
    station graz = {47.0707, 15.4395, 360.0};
    int states = 0, looks = 0, passes = 0;
    double worst_r = 0, worst_v = 0, worst_rate = 0;
    for (const row& r : rows) {
        if (r.tag == "state") {
            ASSERT_EQ(r.v.size(), 7u);
            double hr[3], hv[3], lr[3], lv[3];
            ASSERT_EQ(sgp4_at(&m5, r.v[0], hr, hv), SGP4_OK);
            ASSERT_TRUE(listed(r.v[0], lr, lv)) << r.v[0];
            for (int k = 0; k < 3; ++k) {
                // Within a millimetre and a micrometre a second of the host's,
                // and the verification's own 10 m and 1 cm/s of the listed state.
                EXPECT_NEAR(r.v[1 + k], hr[k], 1e-6) << r.v[0];
                EXPECT_NEAR(r.v[4 + k], hv[k], 1e-9) << r.v[0];
                EXPECT_NEAR(r.v[1 + k], lr[k], 0.01) << r.v[0];
                EXPECT_NEAR(r.v[4 + k], lv[k], 1e-5) << r.v[0];
                worst_r = std::max(worst_r, std::fabs(r.v[1 + k] - hr[k]));
                worst_v = std::max(worst_v, std::fabs(r.v[4 + k] - hv[k]));
            }
            ++states;
        } else if (r.tag == "look") {
            ASSERT_EQ(r.v.size(), 6u);
            double pr[3], pv[3];
            look l;
            ASSERT_EQ(sgp4_at(&mi, r.v[0] / 60.0, pr, pv), SGP4_OK);
            observe(&graz, jd_add_minutes(epoch, r.v[0] / 60.0), pr, pv, &l);
            EXPECT_NEAR(r.v[1], l.az_deg, 1e-6);
            EXPECT_NEAR(r.v[2], l.el_deg, 1e-6);
            EXPECT_NEAR(r.v[3], l.range_km, 1e-6);
            EXPECT_NEAR(r.v[4], l.rate_kms, 1e-9);     // 1 micrometre a second
            EXPECT_NEAR(r.v[5], rate_over_c(&l), 1e-14);
            worst_rate = std::max(worst_rate, std::fabs(r.v[4] - l.rate_kms));
            ++looks;
        } else if (r.tag == "pass" && !r.v.empty()) {
            pass p;
            ASSERT_EQ(pass_next(&mi, epoch, &graz, epoch, 70.0, 2.0, &p), 0);
            EXPECT_NEAR(r.v[0], minutes_between(epoch, p.rise), 1e-3);
            EXPECT_NEAR(r.v[1], minutes_between(epoch, p.culm), 1e-2);
            EXPECT_NEAR(r.v[2], minutes_between(epoch, p.set), 1e-3);
            EXPECT_NEAR(r.v[3], p.max_el_deg, 1e-6);
            EXPECT_NEAR(r.v[4], p.rise_az_deg, 1e-3);
            EXPECT_NEAR(r.v[5], p.set_az_deg, 1e-3);
            ++passes;
        }
    }
    EXPECT_EQ(states, 4) << out;
    EXPECT_EQ(looks, 3) << out;
    EXPECT_EQ(passes, 1) << out;
    EXPECT_NE(out.find("pass 0"), std::string::npos) << out;
    EXPECT_NE(out.find("cycles "), std::string::npos) << out;
    std::printf("DOS build against the host build: position %.3g m, velocity %.3g m/s, "
                "range rate %.3g m/s at most\n%s",
                worst_r * 1000, worst_v * 1000, worst_rate * 1000,
                out.substr(out.find("cycles ")).c_str());
}

}  // namespace
