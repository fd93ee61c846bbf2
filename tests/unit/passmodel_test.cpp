// The pass tables as the host tools read them, the files made from them,
// and the host replay of a pass. The model itself (SGP4, the station, the
// Earth's rotation) is checked by sgp4pass_test.py.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include "tools/passmodel.h"

using namespace passmodel;


static std::string temp_path(const char* name)
{
    return "/tmp/passmodel-test-" + std::to_string(getpid()) + "-" + name;
}

static std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

static void spit(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The reader's time axis is the table's: the horizon crossings, the highest
// row and the range rate's zero fall where the header says they do.
TEST(PassTable, CatalogueNamesThePassesInItsOrder)
{
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"iss-high", "iss-medium", "iss-low", "rs44-high"}));
}

TEST(PassTable, EventsOfTheHeaderLieOnTheTicksOfTheTable)
{
    for (const std::string& name : catalogue()) {
        pass ps = load_or_die(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(ps.name, name);
        EXPECT_FALSE(ps.satellite.empty());
        EXPECT_GT(ps.band_hz[0], 144000000u);
        EXPECT_GT(ps.band_hz[1], 430000000u);
        EXPECT_LT(rise_s(ps), ps.culmination_s);
        EXPECT_LT(ps.culmination_s, set_s(ps));
        EXPECT_LT(first_s(ps), rise_s(ps) - 100);
        EXPECT_GT(last_s(ps), set_s(ps) + 60);
        double tick = 1 / TICKS_PER_S;
        EXPECT_LT(look_at(ps, on_grid(ps, rise_s(ps))).elevation_deg, 0.0);
        EXPECT_GE(look_at(ps, on_grid(ps, rise_s(ps)) + tick).elevation_deg, 0.0);
        EXPECT_GE(look_at(ps, on_grid(ps, set_s(ps))).elevation_deg, 0.0);
        EXPECT_LT(look_at(ps, on_grid(ps, set_s(ps)) + tick).elevation_deg, 0.0);
        double highest = -90;
        for (double e : ps.el_deg) highest = std::fmax(highest, e);
        EXPECT_NEAR(highest, ps.max_el_deg, 0.01);
        EXPECT_NEAR(look_at(ps, on_grid(ps, ps.culmination_s)).elevation_deg, ps.max_el_deg, 0.01);
        EXPECT_LE(look_at(ps, on_grid(ps, 0.0)).range_rate_m_s, 0.0);
        EXPECT_GT(look_at(ps, on_grid(ps, 0.0) + tick).range_rate_m_s, 0.0);
        // Approaching before closest approach: the downlink is received
        // above its base, and the uplink must be sent below its own.
        EXPECT_GT(true_freq_hz(ps, 1, ps.band_hz[1], rise_s(ps)), ps.band_hz[1] + 5000.0);
        EXPECT_LT(true_freq_hz(ps, 1, ps.band_hz[1], set_s(ps)), ps.band_hz[1] - 5000.0);
        EXPECT_LT(true_freq_hz(ps, 0, ps.band_hz[0], rise_s(ps)), ps.band_hz[0] - 2000.0);
        EXPECT_GT(true_freq_hz(ps, 0, ps.band_hz[0], set_s(ps)), ps.band_hz[0] + 2000.0);
    }
}

TEST(PassTable, LookAtGivesTheRowsAtTheirTicksAndInterpolatesBetween)
{
    pass ps = load_or_die("iss-high");
    size_t i = ps.rate_m_s.size() / 2;
    double t = tick_time(ps.t0_s, (int64_t)i);
    EXPECT_EQ(look_at(ps, t).range_rate_m_s, ps.rate_m_s[i]);
    EXPECT_EQ(rr_over_c(ps, t), ps.rate_m_s[i] / C_M_S);
    EXPECT_EQ(look_at(ps, t).elevation_deg, ps.el_deg[i]);
    double mid = look_at(ps, t + 0.25 / TICKS_PER_S).range_rate_m_s;
    EXPECT_NEAR(mid, 0.75 * ps.rate_m_s[i] + 0.25 * ps.rate_m_s[i + 1], 1e-9);
    // Before the table and after it, its first and last rows.
    EXPECT_EQ(look_at(ps, first_s(ps) - 100).range_rate_m_s, ps.rate_m_s.front());
    EXPECT_EQ(look_at(ps, last_s(ps) + 100).range_rate_m_s, ps.rate_m_s.back());
    EXPECT_EQ(on_grid(ps, t + 0.9 / TICKS_PER_S), t);
}

TEST(PassTable, BrokenTablesAreRefusedWithTheReason)
{
    std::string head = "# rise_s: -300\n# culmination_s: 0\n# set_s: 300\n# max_elevation_deg: 80\n"
                       "# t0_s: -400\n# ticks_per_s: 18.2065\n# band1_hz: 145990000\n# band2_hz: 437800000\n";
    std::string rows = "tick,t_from_tca_s,elevation_deg,range_rate_m_s,f1_true_hz,f2_true_hz\n"
                       "0,-400,-5,-6800,0,0\n1,-399.95,-4.9,-6799,0,0\n";
    struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"whole", head + rows, nullptr},
        {"no set time", head.substr(0, head.find("# set_s")) + head.substr(head.find("# max_")) + rows, "no set_s"},
        {"ticks out of order", head + rows + "3,0,0,0,0,0\n", "bad row 2"},
        {"another tick rate", head + "# ticks_per_s: 18.2\n" + rows, "another tick rate"},
        {"no rows", head + "tick,t\n", "no rows"},
    };
    std::string path = temp_path("broken.csv");
    for (const auto& c : cases) {
        spit(path, c.text);
        pass ps;
        std::string error;
        bool ok = load(path, ps, error);
        EXPECT_EQ(ok, c.reason == nullptr) << c.what;
        if (c.reason) EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        else EXPECT_EQ(ps.rate_m_s.size(), 2u);
    }
    std::remove(path.c_str());
    pass ps;
    std::string error;
    EXPECT_FALSE(load("no-such-pass", ps, error));
    EXPECT_NE(error.find("no-such-pass.csv: cannot read"), std::string::npos) << error;
}

TEST(PassModel, ScheduleFileHoldsPeriodCountAndLittleEndianDoubles)
{
    pass ps = load_or_die("iss-high");
    double t0 = on_grid(ps, rise_s(ps));
    auto values = schedule_values(ps, t0, 18, 3);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], rr_over_c(ps, tick_time(t0, 18)));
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

// The partner gets the same bytes whether the pass tool or the host tools
// write its schedule.
TEST(PassModel, ScheduleIsTheSameAsThePassToolWrites)
{
    pass ps = load_or_die("iss-high");
    std::string py = temp_path("py.bin"), cpp = temp_path("cpp.bin");
    std::string cmd = std::string("'") + SGP4_PYTHON + "' '" + SGP4PASS_TOOL + "' write iss-high --period 91 --schedule '" +
                      py + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    uint16_t count = (uint16_t)((ps.rate_m_s.size() + 90) / 91);
    ASSERT_TRUE(write_schedule(cpp, 91, schedule_values(ps, first_s(ps), 91, count)));
    std::string a = slurp(py), b = slurp(cpp);
    std::remove(py.c_str());
    std::remove(cpp.c_str());
    EXPECT_EQ(a.size(), 4u + 8u * count);
    EXPECT_TRUE(a == b);
}

TEST(PassModel, TruthFileGivesBothBandsPerTick)
{
    pass ps = load_or_die("iss-high");
    std::string path = temp_path("truth.csv");
    double t0 = on_grid(ps, -0.5);
    ASSERT_TRUE(write_truth(path, ps, t0, 40, 145990000.0, 437800000.0));
    std::string text = slurp(path);
    std::remove(path.c_str());
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        if (text[at] != '#') lines.push_back(text.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "tick,t_from_tca_s,elevation_deg,range_rate_m_s,f1_true_hz,f2_true_hz");
    long long tick;
    double t, el, rr, f1, f2;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%lld,%lf,%lf,%lf,%lf,%lf", &tick, &t, &el, &rr, &f1, &f2), 6);
    EXPECT_EQ(tick, 0);
    EXPECT_NEAR(t, t0, 1e-4);
    EXPECT_EQ(rr, look_at(ps, t0).range_rate_m_s);
    EXPECT_LT(rr, 0.0);
    EXPECT_NEAR(f1, true_freq_hz(ps, 0, 145990000.0, t0), 1e-3);
    EXPECT_NEAR(f2, true_freq_hz(ps, 1, 437800000.0, t0), 1e-3);
    // Band 1 is transmitted: what the satellite then receives is its base.
    EXPECT_NEAR(f1 * (1 - rr / C_M_S), 145990000.0, 1e-3);
    EXPECT_NEAR(f2, 437800000.0 * (1 - rr / C_M_S), 1e-3);
    // Tick 18 is about a second later, past closest approach.
    ASSERT_EQ(std::sscanf(lines[19].c_str(), "%lld,%lf,%lf,%lf,%lf,%lf", &tick, &t, &el, &rr, &f1, &f2), 6);
    EXPECT_EQ(tick, 18);
    EXPECT_NEAR(t, t0 + 18 / TICKS_PER_S, 1e-4);
    EXPECT_GT(rr, 0.0);
}

// The host replay of a pass, which the report and the demo's cross-check
// stand on: it must read what the work passes write as a transceiver would.
#include "tools/hostpass.h"
#include "tools/tracker.h"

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

// The report's fastest setting: a cycle of 21 ticks, band 1 at its end.
TEST(HostPass, IntervalOneCyclesEveryTwentyOneTicks)
{
    hostpass::settings s;
    s.interval = 1;
    hostpass::run r = hostpass::drive(s, {1.5e-6}, 1, 0, 70);
    std::vector<int64_t> band2, band1;
    for (const auto& x : r.sends) (x.band ? band2 : band1).push_back(x.tick);
    EXPECT_EQ(band2, (std::vector<int64_t>{1, 22, 43, 64}));
    EXPECT_EQ(band1, (std::vector<int64_t>{21, 42, 63}));
}

// Band 1 as the uplink (/it) is sent the base plus what band 2 takes off
// it, in the sends and in the hold baseline alike; band 2 does not change.
TEST(HostPass, TransmitCorrectionSendsBand1TheOtherWay)
{
    hostpass::settings s;
    s.base_hz[0] = 144000000u;
    s.base_hz[1] = 435000000u;
    s.interval = 400;
    s.itflag = 1;
    hostpass::run r = hostpass::drive(s, {4.321e-6}, 1, 0, 430);
    std::vector<std::string> want = {"DC1;", "MD4;", "FA00434998121;", "DC0;", "MD4;", "FA00144000622;"};
    EXPECT_EQ(r.commands, want);
    ASSERT_EQ(r.sends.size(), 2u);
    EXPECT_EQ(r.sends[1].hold_hz, 144000622u);
}

// Over a real pass the uplink so corrected is what the satellite must be
// sent, within the cycle's hold; corrected as received it is off by twice
// the shift.
TEST(HostPass, UplinkWithTransmitCorrectionFollowsTheTruthOverAPass)
{
    pass ps = load_or_die("iss-high");
    double t0 = on_grid(ps, rise_s(ps) - 30);
    int64_t n = (int64_t)((set_s(ps) - rise_s(ps) + 30) * TICKS_PER_S);
    auto rates = schedule_values(ps, t0, 1, (uint16_t)n);
    for (uint16_t it : {0, 1}) {
        hostpass::settings s;
        s.base_hz[0] = ps.band_hz[0];
        s.base_hz[1] = ps.band_hz[1];
        s.interval = 1;
        s.itflag = it;
        hostpass::run r = hostpass::drive(s, rates, 1, 0, n);
        hostpass::accuracy up = hostpass::measure(r, ps, t0, 0, s.base_hz[0], 600, n);
        hostpass::accuracy down = hostpass::measure(r, ps, t0, 1, s.base_hz[1], 600, n);
        SCOPED_TRACE(it);
        EXPECT_LT(down.max_abs_hz, 400.0);
        if (it) EXPECT_LT(up.max_abs_hz, 150.0);
        else EXPECT_GT(up.max_abs_hz, 6000.0);
    }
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
    pass ps = load_or_die("iss-high");
    double t_first = on_grid(ps, -20.0);
    uint32_t base = 437800000u;
    hostpass::run r;
    uint32_t held = (uint32_t)std::lround(true_freq_hz(ps, 1, base, t_first + 9 / TICKS_PER_S));
    r.sends.push_back({10, 1, held, held + 50});
    hostpass::accuracy a = hostpass::measure(r, ps, t_first, 1, base, 1, 200);
    EXPECT_EQ(a.unset_ticks, 9);
    EXPECT_EQ(a.ticks, 191);
    double worst = 0, hold_worst = 0;
    for (int k = 10; k <= 200; ++k) {
        double truth = true_freq_hz(ps, 1, base, t_first + (k - 1) / TICKS_PER_S);
        worst = std::fmax(worst, std::fabs(held - truth));
        hold_worst = std::fmax(hold_worst, std::fabs(held + 50 - truth));
    }
    EXPECT_NEAR(a.max_abs_hz, worst, 1e-6);
    EXPECT_NEAR(a.hold_max_abs_hz, hold_worst, 1e-6);
    EXPECT_GT(a.max_abs_hz, 100.0);   // near closest approach the frequency runs away
    EXPECT_LE(a.rms_hz, a.max_abs_hz);
}

// The one-second tracker sends both bands at the first tick of every second,
// the true frequency of that tick, and so stays within a second's change.
TEST(Tracker, SendsTheTruthAtTheFirstTickOfEverySecond)
{
    pass ps = load_or_die("iss-high");
    double t_first = on_grid(ps, -60.0);
    const uint32_t base[2] = {ps.band_hz[0], ps.band_hz[1]};
    hostpass::run r = tracker::run(ps, t_first, 2000, base);
    ASSERT_GE(r.sends.size(), 2u * 109);
    std::vector<int64_t> first;
    for (size_t i = 0; i < r.sends.size(); i += 2) {
        ASSERT_EQ(r.sends[i].tick, r.sends[i + 1].tick);
        EXPECT_EQ(r.sends[i].band, 0);
        EXPECT_EQ(r.sends[i + 1].band, 1);
        if (i < 10) first.push_back(r.sends[i].tick);
        double t = tick_time(t_first, r.sends[i].tick - 1);
        EXPECT_NEAR((double)r.sends[i].hz, true_freq_hz(ps, 0, base[0], t), 0.5);
        EXPECT_NEAR((double)r.sends[i + 1].hz, true_freq_hz(ps, 1, base[1], t), 0.5);
        EXPECT_EQ(r.sends[i + 1].hold_hz, r.sends[i + 1].hz);
    }
    // Second n starts at tick n * 18.2065: ticks 0, 18.2, 36.4, 54.6, 72.8.
    EXPECT_EQ(first, (std::vector<int64_t>{1, 20, 38, 56, 74}));
    hostpass::accuracy a = hostpass::measure(r, ps, t_first, 1, base[1], 1, 2000);
    EXPECT_EQ(a.unset_ticks, 0);
    EXPECT_LT(a.max_abs_hz, largest_slope_hz_s(ps, base[1]) * 19 / TICKS_PER_S + 1);
    EXPECT_GT(a.max_abs_hz, largest_slope_hz_s(ps, base[1]) * 0.8);
}
