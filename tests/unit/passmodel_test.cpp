#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include "tools/passmodel.h"

using namespace passmodel;

struct Geometry {
    double alt_km, max_el_deg;
};

static const Geometry geometries[] = {
    {420, 89.9}, {500, 60}, {500, 30}, {800, 10}, {1400, 45},
};

static pass model(const Geometry& g, double tca = 250.0)
{
    return make_pass({g.alt_km, g.max_el_deg, tca});
}

TEST(PassModel, ElevationAtClosestApproachIsTheRequestedMaximum)
{
    for (const auto& g : geometries) {
        pass ps = model(g);
        EXPECT_NEAR(look_at(ps, ps.p.tca_s).elevation_deg, g.max_el_deg, 1e-9) << g.alt_km;
        // ... and it is the highest point of the pass.
        for (double dt : {-60.0, -5.0, 5.0, 60.0})
            EXPECT_LT(look_at(ps, ps.p.tca_s + dt).elevation_deg, g.max_el_deg) << g.alt_km << " " << dt;
    }
}

TEST(PassModel, HorizonAtRiseAndSet)
{
    for (const auto& g : geometries) {
        pass ps = model(g);
        EXPECT_NEAR(look_at(ps, rise_s(ps)).elevation_deg, 0.0, 1e-6);
        EXPECT_NEAR(look_at(ps, set_s(ps)).elevation_deg, 0.0, 1e-6);
        EXPECT_LT(look_at(ps, rise_s(ps) - 1).elevation_deg, 0.0);
        EXPECT_GT(look_at(ps, rise_s(ps) + 1).elevation_deg, 0.0);
    }
    // A 500 km overhead pass lasts about 11.5 minutes.
    pass ps = make_pass({500, 90, 0});
    EXPECT_NEAR(set_s(ps) - rise_s(ps), 693, 5);
}

TEST(PassModel, RangeRateIsZeroAtClosestApproachAndAntisymmetric)
{
    for (const auto& g : geometries) {
        pass ps = model(g);
        double tca = ps.p.tca_s;
        EXPECT_NEAR(look_at(ps, tca).range_rate_km_s, 0.0, 1e-12);
        for (double dt : {0.5, 10.0, 100.0, 300.0}) {
            look a = look_at(ps, tca - dt), b = look_at(ps, tca + dt);
            EXPECT_NEAR(a.range_rate_km_s, -b.range_rate_km_s, 1e-9) << dt;
            EXPECT_NEAR(a.range_km, b.range_km, 1e-9) << dt;
            EXPECT_NEAR(a.elevation_deg, b.elevation_deg, 1e-9) << dt;
        }
    }
}

// The range rate is the time derivative of the range, not a curve of its own.
TEST(PassModel, RangeRateIsTheDerivativeOfTheRange)
{
    pass ps = model({500, 60});
    for (double t : {-200.0, -30.0, 0.0, 40.0, 250.0}) {
        double h = 1e-3, tt = ps.p.tca_s + t;
        double numeric = (look_at(ps, tt + h).range_km - look_at(ps, tt - h).range_km) / (2 * h);
        EXPECT_NEAR(look_at(ps, tt).range_rate_km_s, numeric, 1e-6) << t;
    }
}

TEST(PassModel, ApproachingMeansNegativeRangeRateAndAFrequencyAboveBase)
{
    pass ps = model({500, 45});
    double before = ps.p.tca_s - 120, after = ps.p.tca_s + 120;
    EXPECT_LT(rr_over_c(ps, before), 0.0);
    EXPECT_GT(true_freq_hz(ps, 435300000.0, before), 435300000.0);
    EXPECT_GT(rr_over_c(ps, after), 0.0);
    EXPECT_LT(true_freq_hz(ps, 435300000.0, after), 435300000.0);
}

TEST(PassModel, LargestRangeRateIsPlausible)
{
    for (const auto& g : geometries) {
        pass ps = model(g);
        double v = orbit_speed_km_s(ps);
        double largest = 0;
        for (double t = rise_s(ps); t <= set_s(ps); t += 1.0)
            largest = std::fmax(largest, std::fabs(look_at(ps, t).range_rate_km_s));
        EXPECT_LT(largest, v) << g.alt_km << " " << g.max_el_deg;
        // Seen from the horizon the satellite moves at most at Re * omega
        // along the line of sight, less the part across it for a low pass.
        EXPECT_LE(largest, EARTH_RADIUS_KM * ps.omega + 1e-9);
        EXPECT_GT(largest, 0.6 * EARTH_RADIUS_KM * ps.omega * std::cos(ps.psi0)) << g.max_el_deg;
    }
    // Overhead at 500 km: at the horizon the line of sight is tangent to the
    // Earth and the range rate is Re * omega, about 7.06 km/s.
    pass over = make_pass({500, 90, 0});
    EXPECT_NEAR(std::fabs(look_at(over, rise_s(over)).range_rate_km_s), 7.058, 0.01);
    // 435.3 MHz then shifts by about 10.2 kHz.
    EXPECT_NEAR(true_freq_hz(over, 435300000.0, rise_s(over)) - 435300000.0, 10248, 30);
}

static std::string temp_path(const char* name)
{
    return "/tmp/passmodel-test-" + std::to_string(getpid()) + "-" + name;
}

static std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(PassModel, ScheduleFileHoldsPeriodCountAndLittleEndianDoubles)
{
    pass ps = model({500, 60});
    double t0 = rise_s(ps);
    auto values = schedule_values(ps, t0, 18, 3);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_DOUBLE_EQ(values[1], rr_over_c(ps, t0 + 18 / TICKS_PER_S));
    std::string path = temp_path("sched.bin");
    ASSERT_TRUE(write_schedule(path, 18, values));
    std::string b = slurp(path);
    std::remove(path.c_str());
    ASSERT_EQ(b.size(), 4u + 3 * 8);
    EXPECT_EQ((uint8_t)b[0], 18);
    EXPECT_EQ((uint8_t)b[1], 0);
    EXPECT_EQ((uint8_t)b[2], 3);
    EXPECT_EQ((uint8_t)b[3], 0);
    for (int k = 0; k < 3; ++k) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= (uint64_t)(uint8_t)b[4 + 8 * k + i] << (8 * i);
        double d;
        std::memcpy(&d, &bits, 8);
        EXPECT_EQ(d, values[k]);
    }
    // Rising satellite: approaching, so the sign bit of the first value is set.
    EXPECT_EQ((uint8_t)b[4 + 7] & 0x80, 0x80);
}

TEST(PassModel, TruthFileGivesBothBandsPerTick)
{
    pass ps = model({500, 60});
    std::string path = temp_path("truth.csv");
    double t0 = ps.p.tca_s - 0.5;
    ASSERT_TRUE(write_truth(path, ps, t0, 40, 145900000.0, 435300000.0));
    std::string text = slurp(path);
    std::remove(path.c_str());
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(text.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "tick,t_from_tca_s,elevation_deg,range_rate_m_s,f1_true_hz,f2_true_hz");
    long long tick;
    double t, el, rr, f1, f2;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%lld,%lf,%lf,%lf,%lf,%lf", &tick, &t, &el, &rr, &f1, &f2), 6);
    EXPECT_EQ(tick, 0);
    EXPECT_NEAR(t, -0.5, 1e-4);
    EXPECT_LT(rr, 0.0);
    EXPECT_NEAR(f1, true_freq_hz(ps, 145900000.0, t0), 1e-3);
    EXPECT_NEAR(f2, true_freq_hz(ps, 435300000.0, t0), 1e-3);
    // Tick 18 is about a second later, past closest approach.
    ASSERT_EQ(std::sscanf(lines[19].c_str(), "%lld,%lf,%lf,%lf,%lf,%lf", &tick, &t, &el, &rr, &f1, &f2), 6);
    EXPECT_EQ(tick, 18);
    EXPECT_NEAR(t, 18 / TICKS_PER_S - 0.5, 1e-4);
    EXPECT_GT(rr, 0.0);
}

// The host replay of a pass, which the report and the demo's cross-check
// stand on: it must read what the work passes write as a transceiver would.
#include "tools/hostpass.h"

TEST(HostPass, FirstCycleSendsBand2AtTheIntervalAndBand1TwentyTicksLater)
{
    hostpass::settings s;
    s.base_hz[0] = 144000000u;
    s.base_hz[1] = 435000000u;
    s.interval = 400;
    hostpass::run r = hostpass::drive(s, {1.5e-6}, 1, 0, 430);
    std::vector<std::string> want = {"DC1;", "MD4;", "FA00434999348;", "DC0;", "MD4;", "FA00143999784;"};
    EXPECT_EQ(r.commands, want);
    ASSERT_EQ(r.sends.size(), 2u);
    EXPECT_EQ(r.sends[0].tick, 400);
    EXPECT_EQ(r.sends[0].band, 1);
    EXPECT_EQ(r.sends[0].hz, 434999348u);
    EXPECT_EQ(r.sends[0].hold_hz, 434999348u);
    EXPECT_EQ(r.sends[1].tick, 420);
    EXPECT_EQ(r.sends[1].band, 0);
    EXPECT_EQ(r.sends[1].hz, 143999784u);
    EXPECT_EQ(r.status[3].substr(2, 12), " 434.999.348");
}

TEST(HostPass, SlopeBetweenDeliveriesIsExtrapolatedButNotByTheHoldBaseline)
{
    // The shift falls by 100 Hz per delivery on 435 MHz from -1000 Hz, one
    // delivery every 2 cycles: the cycles between deliveries extrapolate.
    std::vector<double> rates;
    for (int k = 0; k < 20; ++k) rates.push_back((100.0 * k + 1000.5) / 435000000.0);
    hostpass::settings s;
    s.base_hz[1] = 435000000u;
    s.bflag = 1;
    s.interval = 80;
    hostpass::run r = hostpass::drive(s, rates, 200, 0, 1000);
    // Cycles of 100 ticks: band 2 at ticks 80, 180, 280, ...; deliveries at
    // ticks 1, 201, 401, ...
    ASSERT_GE(r.sends.size(), 9u);
    for (const auto& x : r.sends) EXPECT_EQ(x.band, 1);
    EXPECT_EQ(r.sends[1].hz, 435000000u - 1000u);       // first use, nothing to extrapolate
    EXPECT_EQ(r.sends[2].tick, 280);
    EXPECT_EQ(r.sends[2].hz, 435000000u - 1100u);       // delivery 1: a change, sent as it is
    EXPECT_EQ(r.sends[2].hold_hz, 435000000u - 1100u);
    // No delivery before tick 380: -100 Hz over the 280 ticks to the change,
    // carried on for 100 ticks, while the baseline holds.
    EXPECT_EQ(r.sends[3].hz, 435000000u - 1135u);
    EXPECT_EQ(r.sends[3].hold_hz, 435000000u - 1100u);
}

TEST(HostPass, MeasureComparesWhatWasHeldWithTheTruthAtEveryTick)
{
    pass ps = make_pass({500, 60, 0});
    double t_first = -20.0;
    uint32_t base = 435300000u;
    hostpass::run r;
    uint32_t held = (uint32_t)std::lround(true_freq_hz(ps, base, t_first + 9 / TICKS_PER_S));
    r.sends.push_back({10, 1, held, held + 50});
    hostpass::accuracy a = hostpass::measure(r, ps, t_first, 1, base, 1, 200);
    EXPECT_EQ(a.unset_ticks, 9);
    EXPECT_EQ(a.ticks, 191);
    double worst = 0, hold_worst = 0;
    for (int k = 10; k <= 200; ++k) {
        double truth = true_freq_hz(ps, base, t_first + (k - 1) / TICKS_PER_S);
        worst = std::fmax(worst, std::fabs(held - truth));
        hold_worst = std::fmax(hold_worst, std::fabs(held + 50 - truth));
    }
    EXPECT_NEAR(a.max_abs_hz, worst, 1e-6);
    EXPECT_NEAR(a.hold_max_abs_hz, hold_worst, 1e-6);
    EXPECT_GT(a.max_abs_hz, 100.0);   // near closest approach the frequency runs away
    EXPECT_LE(a.rms_hz, a.max_abs_hz);
}
