// The demo pass, shortened: what the transceiver received from the driver
// in DOSBox is what the driver's core sends in the host run of the same
// pass, command for command, at the same ticks.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>
#include "tests/emu/scenario_cleanup.h"
#include "tools/demo_run.h"

namespace {

struct Case {
    const char* name;
    double from_s, to_s;               // around closest approach
    uint16_t interval, period, speedup;
    uint16_t ft = 0;
};

// Deliveries rarer than cycles (the estimator extrapolates), deliveries
// more often than cycles (every computation sees a new shift), the timer at
// its normal rate (nothing depends on the speed-up), and fast tracking (in
// real time: at 4800 bit/s the line carries a band every 2 ticks only at
// the normal tick rate), which the accuracy report runs on the host.
const Case cases[] = {
    {"extrapolating", -20, 20, 36, 91, 8},
    {"fresh_every_cycle", 100, 130, 18, 5, 8},
    {"real_time", -8, 4, 18, 18, 1},
    {"fast_tracking", -6, 6, 36, 18, 1, 2},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Seconds from closest approach of a driver tick.
double tick_time_s(const demo::outcome& r, int64_t tick) { return passmodel::tick_time(r.t_first, tick - 1); }

class DemoPass : public testing::TestWithParam<Case> {};

TEST_P(DemoPass, DosboxAndHostSendTheSameFrequencies)
{
    const Case& c = GetParam();
    demo::options o;
    o.from_s = c.from_s;
    o.to_s = c.to_s;
    o.interval = c.interval;
    o.period = c.period;
    o.speedup = c.speedup;
    o.ft = c.ft;
    o.timeout_s = 60;
    demo::outcome r = demo::run(o);
    ScenarioCleanup cleanup{r.folder};
    if (r.problem.rfind("missing:", 0) == 0) GTEST_SKIP() << r.problem;
    ASSERT_EQ(r.problem, "");

    // The link start-up comes first, with the satellite's uplink and
    // downlink as the base frequencies (the ISS's cross-band repeater),
    // band 1 corrected as a transmit frequency.
    EXPECT_EQ(r.command_line.substr(0, 32), "/f1=145990000 /f2=437800000 /it ");
    ASSERT_EQ(r.startup.size(), 9u);
    EXPECT_EQ(r.startup[4].text, "FA00145990000;");
    EXPECT_EQ(r.startup[8].text, "FA00437800000;");
    EXPECT_TRUE(r.startup_ok);

    // Then the tracking commands, the same as the host's, in order.
    EXPECT_TRUE(r.same_commands) << r.first_difference;
    double ticks = (c.to_s - c.from_s) * passmodel::TICKS_PER_S;
    size_t cycles = (size_t)(ticks / (c.interval + 20));
    EXPECT_GE(r.dos_told.size(), c.ft ? (size_t)(ticks / c.ft) - 4 : 2 * cycles - 2);
    ASSERT_GE(r.host_told.size(), 4u);
    for (size_t i = 0; i < r.host_told.size() && i < r.dos_told.size(); ++i) {
        EXPECT_EQ(r.dos_told[i].band, r.host_told[i].band) << i;
        EXPECT_EQ(r.dos_told[i].hz, r.host_told[i].hz) << i;
    }
    if (c.ft) {
        // One band every ft ticks, the bands taking turns (a band whose
        // frequency has not changed lets its turn go by unsent).
        const auto& first = r.host_told[0];
        for (const auto& x : r.host_told) {
            int64_t turns = (x.tick - first.tick) / c.ft;
            EXPECT_EQ((x.tick - first.tick) % c.ft, 0) << x.tick;
            EXPECT_EQ(x.band, first.band ^ (turns & 1)) << x.tick;
        }
    } else {
        // Band 2 opens each cycle; band 1 follows 20 ticks later.
        EXPECT_EQ(r.host_told[0].band, 1);
        EXPECT_EQ(r.host_told[0].tick, c.interval);
        EXPECT_EQ(r.host_told[1].tick, c.interval + 20);
    }
    // At the same ticks, up to what the emulator adds.
    EXPECT_LE(r.max_tick_deviation, demo::tick_tolerance(c.speedup));
    EXPECT_NEAR(r.tick_rate, r.nominal_tick_rate, r.nominal_tick_rate * 0.01);
    EXPECT_FALSE(r.overrun);

    // Band 1 moves against band 2: before closest approach, while the
    // satellite comes nearer, the downlink is received above its base and
    // the uplink is sent below its own, after it the other way round. Only
    // where the truth lies further from the base than a cycle and a
    // delivery period move it.
    for (const auto& x : r.dos_told) {
        double off = x.truth_hz - r.band_hz[x.band];
        double lag = passmodel::largest_slope_hz_s(r.ps, r.band_hz[x.band]) * (c.interval + 20 + c.period) /
                     passmodel::TICKS_PER_S;
        if (std::fabs(off) < lag + 100) continue;
        EXPECT_EQ((double)x.hz - r.band_hz[x.band] < 0, off < 0) << x.band << " " << x.hz << " " << x.truth_hz;
        EXPECT_EQ(off < 0, (x.band == 0) == (tick_time_s(r, x.tick) < 0)) << x.band << " " << x.tick;
    }

    // Nothing the transceiver held strayed far from the true frequency: at
    // most the band's steepest change over a cycle and a delivery period.
    double worst = passmodel::largest_slope_hz_s(r.ps, r.band_hz[1]) * (c.interval + 20 + c.period) /
                       passmodel::TICKS_PER_S + 100;
    EXPECT_LT(r.acc[1].max_abs_hz, worst);
    EXPECT_LT(r.acc[0].max_abs_hz, worst / 3 + 100);

    // The status block shows band 2 as it was last sent when the screen was
    // read, a few ticks before the bench read the tick count: the last
    // band-2 frequency up to then, or the one before it; in fast tracking
    // the display keeps its own cadence of about a second, some sends back.
    std::vector<std::string> recent;
    for (const auto& x : r.host_told) {
        if (x.band != 1) continue;
        char shown[16];
        std::snprintf(shown, sizeof shown, " %03u.%03u.%03u", x.hz / 1000000, x.hz / 1000 % 1000, x.hz % 1000);
        recent.push_back(shown);
    }
    ASSERT_GE(recent.size(), 2u);
    ASSERT_EQ(r.status[3].size(), 18u);
    EXPECT_EQ(r.status[0][0], 'S');
    EXPECT_EQ(r.status[1].substr(2, 12), " 437.800.000");
    std::string last = r.status[3].substr(2, 12);
    size_t window = c.ft ? 8 : 2;
    bool recently = false;
    for (size_t i = recent.size() > window ? recent.size() - window : 0; i < recent.size(); ++i)
        recently = recently || last == recent[i];
    EXPECT_TRUE(recently) << last;
    EXPECT_EQ(r.status[3].substr(15, 3), "U&I");   // I: /it
}

INSTANTIATE_TEST_SUITE_P(Bench, DemoPass, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

// The station as it is loaded: PELLUMAR.COM with the ISS's element set, the
// DOS clock set by SETCLOCK a few seconds before the stretch, SEREXT and
// SINTROVA with fast tracking every tick at 9600 bit/s, in real time,
// around the closest approach of the 87-degree pass, where the frequency
// moves fastest. The transceiver held every frequency within 12 Hz of the
// truth on band 2 (437.8 MHz), and the host run of the driver's core with
// the predictor's host build sent the same commands.
TEST(StationPass, PredictorExtensionAndDriverFastTracking)
{
    demo::options o;
    o.predictor = true;
    o.from_s = -30;
    o.to_s = 15;
    o.clock_s = -35;
    o.ft = 1;
    o.speed = 9600;
    o.speedup = 1;
    o.timeout_s = 120;
    demo::outcome r = demo::run(o);
    ScenarioCleanup cleanup{r.folder};
    if (r.problem.rfind("missing:", 0) == 0) GTEST_SKIP() << r.problem;
    ASSERT_EQ(r.problem, "");
    EXPECT_TRUE(r.startup_ok);
    EXPECT_TRUE(r.same_commands) << r.first_difference;
    EXPECT_FALSE(r.overrun);
    ASSERT_GT(r.acc[1].ticks, 600);
    // The stretch starts with the satellite up: a tick or two before
    // band 2's first send.
    EXPECT_LT(r.acc[1].unset_ticks, 4);
    EXPECT_LE(r.acc[1].max_abs_hz, 12.0);
    std::printf("band 1: largest %.1f Hz, rms %.1f Hz; band 2: largest %.1f Hz, rms %.1f Hz\n",
                r.acc[0].max_abs_hz, r.acc[0].rms_hz, r.acc[1].max_abs_hz, r.acc[1].rms_hz);
}
