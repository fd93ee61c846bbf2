// The predictor's portable part on the host: its command line, the
// start-up report's dates and numbers, and the resident work run tick by
// tick as the timer hook runs it: interpolation against the model on the
// catalogue's passes, the delivery window, midnight, a clock set by hand,
// a new date and the delivery period.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "orbit/pass.h"
#include "orbit/time.h"
#include "predictor/options.h"
#include "predictor/platform/host/hook.h"
#include "predictor/startup.h"
#include "predictor/track.h"

namespace {

const double C_MS = 299792458.0;

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Parsed {
    int result;
    pm_options o;
    std::string bad;
};

// The words stay, as a program's arguments do: the options point into them.
Parsed parse(const std::vector<std::string>& words)
{
    static std::deque<std::string> kept;
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(kept.emplace_back(w).data());
    Parsed p;
    const char* bad = nullptr;
    p.result = pm_options_parse((int)argv.size(), argv.data(), p.o, &bad);
    if (p.result != PO_OK) p.bad = bad;
    return p;
}

}  // namespace

TEST(PredictorOptions, ValuesInTheirUnits)
{
    Parsed p = parse({"/TLE=C:\\SAT\\AMATEUR.TLE", "/Sat=ISS", "(ZARYA)", "/lat=-48.15", "/lon=11.5",
                      "/alt=520", "/utc=-5.5", "/dt=-13", "/pe=18", "/el=10"});
    ASSERT_EQ(p.result, PO_OK) << p.bad;
    EXPECT_STREQ(p.o.tle, "C:\\SAT\\AMATEUR.TLE");
    EXPECT_STREQ(p.o.sat, "ISS (ZARYA)");
    EXPECT_EQ(p.o.lat_u, -48150000);
    EXPECT_EQ(p.o.lon_u, 11500000);
    EXPECT_EQ(p.o.alt_m, 520);
    EXPECT_EQ(p.o.utc_s, -19800);
    EXPECT_EQ(p.o.dt_tenths, -13);
    EXPECT_EQ(p.o.pe, 18u);
    EXPECT_EQ(p.o.el_u, 10000000);
    EXPECT_TRUE(p.o.have_lat && p.o.have_lon);
    EXPECT_FALSE(p.o.help);
    EXPECT_TRUE(parse({"/?"}).o.help);
    EXPECT_EQ(parse({}).o.pe, 1u);
}

TEST(PredictorOptions, RefusedWords)
{
    for (const char* w : {"/lat=", "/lat=12,5", "/lat=1.2.3", "/lat=N47", "/pe=0", "/pe=183", "/el=90",
                          "/el=-6", "/utc=15", "/dt=40000", "/xyz=1", "/tle", "ISS", "/alt=3000000000"}) {
        Parsed p = parse({"/tle=A.TLE", w});
        EXPECT_EQ(p.result, PO_BAD) << w;
        EXPECT_EQ(p.bad, w);
    }
}

TEST(PredictorOptions, FixedPointNumbers)
{
    struct Case { const char* text; int dec; bool ok; int32_t v; };
    const Case cases[] = {
        {"47.0707", 6, true, 47070700}, {"-0.5", 6, true, -500000}, {"+15", 6, true, 15000000},
        {".25", 2, true, 25},           {"1.239", 2, true, 123},    {"360", 0, true, 360},
        {"2.5", 0, true, 2},            {"-", 0, false, 0},          {".", 2, false, 0},
        {"", 0, false, 0},              {"2147.483648", 6, false, 0}, {"1e5", 0, false, 0},
    };
    for (const auto& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(parse_fixed(c.text, c.dec, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
}

TEST(PredictorStartup, DatesAndNumbers)
{
    char b[40];
    put_date_time(b, jd_from_civil(2022, 3, 25, 16, 34, 21.883));
    EXPECT_STREQ(b, "2022-03-25 16:34:22");
    // Half a second before midnight rounds into the next day.
    put_date_time(b, jd_from_civil(1999, 12, 31, 23, 59, 59.6));
    EXPECT_STREQ(b, "2000-01-01 00:00:00");
    put_date_time(b, jd_from_civil(2024, 2, 29, 0, 0, 0.0));
    EXPECT_STREQ(b, "2024-02-29 00:00:00");
    put_fixed(b, -48.15, 4);
    EXPECT_STREQ(b, "-48.1500");
    put_fixed(b, 87.06, 1);
    EXPECT_STREQ(b, "87.1");
    put_fixed(b, 0.96, 0);
    EXPECT_STREQ(b, "1");
}

TEST(PredictorStartup, ReportWarnsOfAnOldSet)
{
    const std::string text = slurp(std::string(SOURCE_DIR) + "/tools/orbits/iss.tle");
    tle t;
    tle_error e;
    ASSERT_EQ(tle_find(text.data(), (uint32_t)text.size(), nullptr, &t, &e), 0);
    const station s = {47.0707, -15.4395, 360};
    char buf[700];
    pm_report(buf, &t, jd_from_civil(2022, 3, 30, 0, 0, 0.0), &s, PASS_NONE, nullptr, 5.0);
    EXPECT_STREQ(buf,
                 "Satellite: ISS (ZARYA), catalogue number 25544\n"
                 "Element set: epoch 2022-03-25 02:57:21 UTC, 4.9 days old\n"
                 "Station: 47.0707 N, 15.4395 W, 360 m\n"
                 "Next pass: none above 5.0 degrees within 2 days\n");
    pm_report(buf, &t, jd_from_civil(2022, 4, 9, 0, 0, 0.0), &s, PASS_NONE, nullptr, 0.0);
    EXPECT_NE(std::string(buf).find("Warning: the element set is older than 14 days"), std::string::npos);
    pass p{};
    p.rise = jd_from_civil(2022, 3, 25, 16, 34, 21.9);
    p.culm = jd_from_civil(2022, 3, 25, 16, 39, 48.7);
    p.set = jd_from_civil(2022, 3, 25, 16, 45, 18.1);
    p.max_el_deg = 87.13;
    pm_report(buf, &t, jd_from_civil(2022, 3, 25, 16, 30, 0.0), &s, PASS_FOUND, &p, 0.0);
    const std::string report = buf;
    EXPECT_NE(report.find("Next pass: rise 2022-03-25 16:34:22 UTC,\n"
                        "           culmination 16:39:49 at 87.1 degrees, set 16:45:18\n"),
              std::string::npos)
        << report;
    for (size_t at = 0, end; (end = report.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 79u) << report.substr(at, end - at);
}

namespace {

// The resident work as the timer hook drives it, on a host clock: each
// tick the hook delivers from the live table, the BIOS counts, and the work
// runs when it is due.
struct Machine {
    uint32_t count = 0;
    struct Got { uint32_t tick; double rate; uint32_t seq; };
    std::vector<Got> got;
    uint32_t seq = 0;   // ticks run

    void tick()
    {
        const pm_tick_result r = pm_hook_tick(&count);
        if (r.delivered) got.push_back({r.tick, r.rate, seq});
        ++seq;
    }
    void run(uint32_t n)
    {
        while (n--) tick();
    }
    // The clock set by hand (INT 1Ah function 01h) between two ticks.
    void set(uint32_t c) { count = c; }
};

struct Sat {
    tle t;
    std::string file;
};

Sat load(const char* file)
{
    Sat s;
    s.file = slurp(std::string(SOURCE_DIR) + "/tools/orbits/" + file);
    tle_error e;
    EXPECT_EQ(tle_find(s.file.data(), (uint32_t)s.file.size(), nullptr, &s.t, &e), 0);
    return s;
}

const station GRAZ = {47.0707, 15.4395, 360.0};

// The state as the installer leaves it, the DOS clock at `when` (UTC,
// offset_min 0) or at the DOS time that offset_min makes of it.
uint32_t start(const Sat& s, jdate dos_when, double offset_min = 0.0, uint32_t period = 1)
{
    std::memset(&pm, 0, sizeof pm);
    EXPECT_EQ(sgp4_init(&pm.model, &s.t), 0);
    pm.epoch = tle_epoch(&s.t);
    pm.site = GRAZ;
    pm.min_el = 0.0;
    pm_period = period;
    pm_live = nullptr;
    pm_date_new = 0;
    const civil c = civil_of(jdate{dos_when.day, 0.0});
    const uint32_t count = (uint32_t)std::lround(dos_when.frac * (double)DAY_TICKS);
    pm_start(c.y, c.mo, c.d, count, offset_min);
    return count;
}

// The model's range rate over c at tick p of the clock's day now.
double truth(int32_t p)
{
    double rate, el;
    const uint8_t fault = pm.fault;
    EXPECT_TRUE(pm_sample(p, &rate, &el));
    pm.fault = fault;
    return rate;
}

// The catalogue's pass whose maximum elevation lies in [lo, hi], searched
// from the element set's epoch.
pass find_pass(const Sat& s, double lo, double hi)
{
    sgp4_model m;
    EXPECT_EQ(sgp4_init(&m, &s.t), 0);
    const jdate ep = tle_epoch(&s.t);
    pass p{};
    jdate from = ep;
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(pass_next(&m, ep, &GRAZ, from, 0.0, 3.0, &p), 0);
        if (p.max_el_deg >= lo && p.max_el_deg <= hi) return p;
        from = jd_add_minutes(p.set, 1.0);
    }
    ADD_FAILURE() << "no pass";
    return p;
}

double minutes(jdate a, jdate b) { return minutes_between(a, b); }

// The work started a minute after the rise of the ISS's high pass (70 to
// 90 degrees), delivering every `period` ticks; the pass in *p if asked.
Machine in_the_high_pass(pass* p = nullptr, uint32_t period = 1)
{
    const Sat s = load("iss.tle");
    const pass found = find_pass(s, 70, 90);
    if (p) *p = found;
    Machine m;
    m.count = start(s, jd_add_minutes(found.rise, 1.0), 0.0, period);
    return m;
}

}  // namespace

// Over each pass of the catalogue: a delivery at every tick from about
// three minutes before the rise to just after the set, none before or
// after, each within 0.05 m/s of the model at its own tick.
TEST(PredictorTrack, InterpolationAndWindowOverTheCataloguePasses)
{
    struct Case { const char* file; double lo, hi; };
    for (const Case& c : {Case{"iss.tle", 70, 90}, Case{"iss.tle", 35, 45}, Case{"iss.tle", 5, 15},
                          Case{"rs44.tle", 60, 90}}) {
        const Sat s = load(c.file);
        const pass p = find_pass(s, c.lo, c.hi);
        const jdate from = jd_add_minutes(p.rise, -5.0);
        Machine m;
        m.count = start(s, from);
        const uint32_t n = (uint32_t)((minutes(from, p.set) + 2.0) * TICKS_PER_MIN);
        m.run(n);
        ASSERT_FALSE(m.got.empty()) << c.file << " " << c.lo;
        double worst = 0;
        for (const auto& g : m.got) worst = std::max(worst, std::fabs(g.rate - truth((int32_t)g.tick)) * C_MS);
        EXPECT_LT(worst, 0.05) << c.file << " " << c.lo;
        std::printf("%s, pass up to %.1f degrees: interpolation within %.4f m/s of the model\n", c.file,
                    p.max_el_deg, worst);
        // Every tick between the first delivery and the last.
        EXPECT_EQ(m.got.back().seq - m.got.front().seq + 1, m.got.size()) << c.file << " " << c.lo;
        const double lead = minutes(from, p.rise) - m.got.front().seq / TICKS_PER_MIN;
        EXPECT_GT(lead, 2.8) << c.file << " " << c.lo;
        EXPECT_LE(lead, 3.0) << c.file << " " << c.lo;
        const double after = m.got.back().seq / TICKS_PER_MIN - minutes(from, p.set);
        EXPECT_GE(after, 0.0) << c.file << " " << c.lo;
        EXPECT_LT(after, 2.5 / 60.0) << c.file << " " << c.lo;
    }
}

// The DOS clock's midnight in the middle of a pass (its offset from UTC
// puts it there): deliveries go on at every tick, right across the wrap.
TEST(PredictorTrack, MidnightOfTheDosClockDuringAPass)
{
    const Sat s = load("iss.tle");
    const pass p = find_pass(s, 70, 90);
    // DOS time 23:59:30 is two minutes before culmination.
    const jdate utc = jd_add_minutes(p.culm, -2.0);
    const jdate dos = jd_from_civil(2022, 3, 25, 23, 59, 30.0);
    const double offset = minutes(dos, utc);
    Machine m;
    m.count = start(s, dos, offset);
    m.run(4 * 60 * 18);
    ASSERT_GT(m.got.size(), 4u * 60 * 18 - 40);
    EXPECT_EQ(m.got.back().seq - m.got.front().seq + 1, m.got.size());
    // The ticks after the wrap, against the model of the new day.
    ASSERT_LT(m.got.back().tick, 10000u);
    double worst = 0;
    for (const auto& g : m.got)
        if (g.tick < 100000) worst = std::max(worst, std::fabs(g.rate - truth((int32_t)g.tick)) * C_MS);
    EXPECT_LT(worst, 0.05);
}

// The clock set by hand during a pass: no value of the old time is
// delivered once the count has moved, and the deliveries for the new time
// come from the model within a second.
TEST(PredictorTrack, ClockSetDuringAPass)
{
    Machine m = in_the_high_pass();
    m.run(200);
    ASSERT_FALSE(m.got.empty());
    const size_t before = m.got.size();
    const uint32_t jump_seq = m.seq;
    m.set(m.count + 4 * 60 * 18);   // four minutes on
    m.run(200);
    ASSERT_GT(m.got.size(), before);
    EXPECT_LT(m.got[before].seq - jump_seq, 18u);
    for (size_t i = before; i < m.got.size(); ++i)
        EXPECT_LT(std::fabs(m.got[i].rate - truth((int32_t)m.got[i].tick)) * C_MS, 0.05) << i;
    // And back by a day's quarter, to a time between passes: nothing.
    const size_t had = m.got.size();
    m.set(m.count - DAY_TICKS / 4);
    m.run(400);
    EXPECT_EQ(m.got.size(), had);
}

// A date set through DOS moves the time by whole days: the pass of the
// old date is over; the pass is found again when the date comes back.
TEST(PredictorTrack, NewDate)
{
    pass p;
    Machine m = in_the_high_pass(&p);
    m.run(50);
    ASSERT_FALSE(m.got.empty());
    const civil c = civil_of(p.rise);
    pm_date_year = (uint16_t)c.y;
    pm_date_month = (uint8_t)c.mo;
    pm_date_day = (uint8_t)(c.d + 1);
    pm_date_new = 1;
    const size_t had = m.got.size();
    m.run(300);
    EXPECT_EQ(m.got.size(), had);
    pm_date_day = (uint8_t)c.d;
    pm_date_new = 1;
    m.run(300);
    EXPECT_GT(m.got.size(), had + 250);
}

// What is delivered at a tick does not depend on when the window opened
// or the clock was last set (the samples lie on the day's grid): the
// bench's host runs rebuild the DOS copy's deliveries from this.
TEST(PredictorTrack, ValueDependsOnTheTickAlone)
{
    const Sat s = load("iss.tle");
    const pass p = find_pass(s, 70, 90);
    std::vector<Machine::Got> runs[2];
    for (int k = 0; k < 2; ++k) {
        Machine m;
        m.count = start(s, jd_add_minutes(p.culm, k ? -1.0 : -1.0 + 7.0 / TICKS_PER_MIN));
        m.run(400);
        runs[k] = m.got;
    }
    size_t same = 0;
    for (const auto& a : runs[0])
        for (const auto& b : runs[1])
            if (a.tick == b.tick) {
                EXPECT_EQ(a.rate, b.rate) << a.tick;
                ++same;
            }
    EXPECT_GT(same, 350u);
}

// With a period of 18 ticks, deliveries only at counts that are multiples of it.
TEST(PredictorTrack, DeliveryPeriod)
{
    Machine m = in_the_high_pass(nullptr, 18);
    m.run(18 * 20);
    ASSERT_GE(m.got.size(), 19u);
    for (const auto& g : m.got) EXPECT_EQ(g.tick % 18, 0u);
    EXPECT_LE(m.got.size(), 20u);
}
