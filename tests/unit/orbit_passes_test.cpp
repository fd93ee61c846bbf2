// The orbit core over the catalogue's real passes against the bench's
// truth (tools/sgp4pass.py, python3-sgp4 behind it): the range rate at every
// tick of every pass, and the pass search's rise, culmination and set.
// Time and sidereal time against published values.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "orbit/pass.h"
#include "orbit/tle.h"

namespace {

// One pass table as text: the "# key: value" header by key, and the range rates in row order, so
// an index into rate_m_s serves as the tick number. A missing key makes at() throw and a value
// that is no number makes stod throw, so a damaged header fails the test instead of reading as
// zero.
struct table {
    std::map<std::string, std::string> head;
    std::vector<double> rate_m_s;
    double num(const std::string& k) const { return std::stod(head.at(k)); }
};

table read_table(const std::string& name)
{
    std::ifstream in(std::string(PASS_DIR) + "/" + name + ".csv");
    table t;
    std::string l;
    while (std::getline(in, l)) {
        if (l.rfind("# ", 0) == 0) {
            // "# rise_s: -300" has its ": " at 8, which gives the key "rise_s" (6 characters from
            // 2) and the value "-300" (from 10).
            size_t c = l.find(": ");
            t.head[l.substr(2, c - 2)] = l.substr(c + 2);
        } else if (!l.empty() && l[0] >= '0' && l[0] <= '9') {
            // Data rows start with the digit of their tick; a row of column names starts with a
            // letter and falls through. Only the fourth field, index 3, is kept.
            std::istringstream w(l);
            std::string f;
            for (int i = 0; i < 4 && std::getline(w, f, ','); ++i)
                if (i == 3) t.rate_m_s.push_back(std::stod(f));
        }
    }
    return t;
}

struct entry {
    std::string name;
    double el_from, el_to;
};

// The station line and the passes of tools/orbits/passes.txt.
std::vector<entry> catalogue(station* st)
{
    std::ifstream in(PASS_CATALOGUE);
    std::vector<entry> out;
    std::string l;
    while (std::getline(in, l)) {
        // Without a '#', find gives npos and the whole line stays; a line that is all comment
        // becomes empty and is skipped below.
        l = l.substr(0, l.find('#'));
        std::istringstream w(l);
        std::string first;
        if (!(w >> first)) continue;
        if (first == "station") {
            w >> st->lat_deg >> st->lon_deg >> st->alt_m;
            continue;
        }
        entry e{first, 0, 0};
        std::string tle, f1, f2;
        // Fields are taken by position: the three words before the elevation range are read only
        // to step over them.
        w >> tle >> f1 >> f2 >> e.el_from >> e.el_to;
        out.push_back(e);
    }
    return out;
}

struct model {
    tle t;
    sgp4_model m;
    jdate epoch;
};

// Builds the model from the element lines in the table's own header, so both sides of a comparison
// start from the same elements. The checks are EXPECT because gtest's ASSERT cannot be used in a
// function that returns a value.
model model_of(const table& tb)
{
    std::string text = tb.head.at("tle1") + "\n" + tb.head.at("tle2") + "\n";
    model md;
    tle_error e;
    EXPECT_EQ(tle_find(text.data(), (uint32_t)text.size(), nullptr, &md.t, &e), TLE_FOUND);
    EXPECT_EQ(sgp4_init(&md.m, &md.t), SGP4_OK);
    md.epoch = tle_epoch(&md.t);
    return md;
}

// Signed: positive when b is the later date.
double seconds(jdate a, jdate b) { return minutes_between(a, b) * 60.0; }

TEST(OrbitPasses, RangeRateAtEveryTickWithin5cmPerSecondOfTheTruth)
{
    station st;
    auto passes = catalogue(&st);
    // An empty catalogue would otherwise pass with nothing compared.
    ASSERT_FALSE(passes.empty());
    double worst = 0;
    size_t ticks = 0;
    for (const entry& e : passes) {
        table tb = read_table(e.name);
        ASSERT_FALSE(tb.rate_m_s.empty()) << e.name;
        model md = model_of(tb);
        double tca = tb.num("tca_past_epoch_s"), t0 = tb.num("t0_s"), per_s = tb.num("ticks_per_s");
        double pass_worst = 0;
        for (size_t i = 0; i < tb.rate_m_s.size(); ++i) {
            // Each time is worked out from the tick's index, not summed tick by tick, so rounding
            // does not build up along the pass. The header counts t0 from closest approach and
            // closest approach from the epoch.
            double t_s = tca + t0 + (double)i / per_s;
            double r[3], v[3];
            ASSERT_EQ(sgp4_at(&md.m, t_s / 60.0, r, v), SGP4_OK);
            look l;
            observe(&st, jd_add_minutes(md.epoch, t_s / 60.0), r, v, &l);
            double d = std::fabs(l.rate_kms * 1000.0 - tb.rate_m_s[i]);
            EXPECT_LE(d, 0.05) << e.name << " tick " << i;
            // The rate is in km/s, so the speed of light is too.
            EXPECT_DOUBLE_EQ(rate_over_c(&l), l.rate_kms / 299792.458);
            pass_worst = std::max(pass_worst, d);
        }
        std::printf("%-12s %zu ticks, largest range-rate difference %.2g m/s\n", e.name.c_str(),
                    tb.rate_m_s.size(), pass_worst);
        worst = std::max(worst, pass_worst);
        ticks += tb.rate_m_s.size();
    }
    std::printf("all passes: %zu ticks, largest range-rate difference %.2g m/s\n", ticks, worst);
}

TEST(OrbitPasses, SearchFindsTheCataloguePassesRiseCulminationAndSet)
{
    station st;
    // The range expression is evaluated once before the first round, so st is filled by the time
    // the body uses it.
    for (const entry& e : catalogue(&st)) {
        table tb = read_table(e.name);
        model md = model_of(tb);
        // The catalogue's pass is the first after the epoch whose maximum
        // elevation lies in its range.
        jdate from = md.epoch;
        pass p{};
        for (int n = 0; n < 60; ++n) {
            // The search itself applies only the lower bound. A pass that climbs above el_to is
            // stepped over by starting again a minute after its set, for at most 60 passes.
            ASSERT_EQ(pass_next(&md.m, md.epoch, &st, from, e.el_from, 7.0, &p), 0) << e.name;
            ASSERT_GE(p.max_el_deg, e.el_from);
            if (p.max_el_deg <= e.el_to) break;
            from = jd_add_minutes(p.set, 1.0);
        }
        double tca = tb.num("tca_past_epoch_s");
        EXPECT_NEAR(seconds(md.epoch, p.rise), tca + tb.num("rise_s"), 0.05) << e.name;
        EXPECT_NEAR(seconds(md.epoch, p.set), tca + tb.num("set_s"), 0.05) << e.name;
        // Elevation is flat around its maximum, so the time of culmination is far less sharply
        // defined than a horizon crossing; hence 2 s here against 0.05 s above.
        EXPECT_NEAR(seconds(md.epoch, p.culm), tca + tb.num("culmination_s"), 2.0) << e.name;
        EXPECT_NEAR(p.max_el_deg, tb.num("max_elevation_deg"), 1e-4) << e.name;
        EXPECT_LT(seconds(p.rise, p.culm), seconds(p.rise, p.set));

        // A minute into the pass it is still the pass (its rise kept); a
        // minute after its set the next one comes.
        pass again;
        ASSERT_EQ(pass_next(&md.m, md.epoch, &st, jd_add_minutes(p.rise, 1.0), e.el_from, 7.0, &again), 0);
        EXPECT_NEAR(seconds(p.rise, again.rise), 0.0, 0.05) << e.name;
        ASSERT_EQ(pass_next(&md.m, md.epoch, &st, jd_add_minutes(p.set, 1.0), 0.0, 7.0, &again), 0);
        EXPECT_GT(seconds(p.set, again.rise), 60.0) << e.name;
        EXPECT_LT(seconds(p.set, again.rise), 86400.0) << e.name;
        // No pass at all above 90 degrees; a horizon shorter than the wait.
        EXPECT_EQ(pass_next(&md.m, md.epoch, &st, md.epoch, 90.1, 1.0, &again), 1);
        // The horizon is in days: 1/1440 is one minute. The return value 1 means that nothing was
        // found within it, 0 that a pass was.
        EXPECT_EQ(pass_next(&md.m, md.epoch, &st, jd_add_minutes(p.set, 1.0), 0.0, 1.0 / 1440.0, &again), 1);
    }
}

TEST(OrbitPasses, PassAboveAMaskCrossesItAndSitsInsideTheHorizonPass)
{
    station st;
    auto passes = catalogue(&st);
    table tb = read_table(passes[0].name);
    model md = model_of(tb);
    // Starts five minutes before the rise, so that both searches see the whole pass.
    jdate from = jd_add_minutes(md.epoch, (tb.num("tca_past_epoch_s") + tb.num("rise_s")) / 60.0 - 5.0);
    pass full, masked;
    ASSERT_EQ(pass_next(&md.m, md.epoch, &st, from, 0.0, 1.0, &full), 0);
    // The mask of 10 degrees moves rise and set to the crossings of that elevation; the peak stays
    // that of the full pass.
    ASSERT_EQ(pass_find(&md.m, md.epoch, &st, from, 10.0, 0.0, 1.0, &masked), 0);
    EXPECT_GT(seconds(full.rise, masked.rise), 60.0);
    EXPECT_GT(seconds(masked.set, full.set), 60.0);
    EXPECT_NEAR(masked.max_el_deg, full.max_el_deg, 1e-3);
    double r[3], v[3];
    look l;
    // Works out the elevation at the masked rise again from the model, independently of the
    // search.
    sgp4_at(&md.m, minutes_between(md.epoch, masked.rise), r, v);
    observe(&st, masked.rise, r, v, &l);
    EXPECT_NEAR(l.el_deg, 10.0, 1e-3);
}

TEST(OrbitPasses, ModelErrorEndsTheSearchWithItsCode)
{
    // Cosmos 2405 of the verification set: its eccentricity leaves the
    // model's range at about 1,500 minutes.
    std::string text = "1 28350U 04020A   06167.21788666  .16154492  76267-5  18678-3 0  8894\n"
                       "2 28350  64.9977 345.6130 0024870 260.7578  99.9590 16.47856722116490\n";
    tle t;
    tle_error e;
    ASSERT_EQ(tle_find(text.data(), (uint32_t)text.size(), nullptr, &t, &e), TLE_FOUND);
    sgp4_model m;
    ASSERT_EQ(sgp4_init(&m, &t), SGP4_OK);
    station st{47.07, 15.44, 360};
    pass p;
    jdate ep = tle_epoch(&t);
    // Few passes reach 89 degrees, so the search runs on from minute 1,200 into the failure some
    // 300 minutes later, well inside its three days. The added 100 keeps model errors apart from
    // the results 0 and 1.
    EXPECT_EQ(pass_next(&m, ep, &st, jd_add_minutes(ep, 1200.0), 89.0, 3.0, &p), 100 + SGP4_ECC);
}

TEST(OrbitTime, JulianDatesAndSiderealTimeAgainstPublishedValues)
{
    jdate j2000 = jd_from_civil(2000, 1, 1, 12, 0, 0.0);
    // A date is split into the Julian date of its midnight, which ends in .5, and the fraction of
    // the day since then: noon is 0.5. Both are exact in binary, so plain equality holds.
    EXPECT_EQ(j2000.day, 2451544.5);
    EXPECT_EQ(j2000.frac, 0.5);
    // Vallado's example 3-4: 1996 Oct 26, 14:20:00 UT = JD 2450383.09722222.
    jdate d = jd_from_civil(1996, 10, 26, 14, 20, 0.0);
    EXPECT_NEAR(d.day + d.frac, 2450383.09722222, 1e-8);
    // Example 3-5: GMST at 1992 Aug 20, 12:14 UT1 is 152.578787810 degrees.
    EXPECT_NEAR(gmst_rad(jd_from_civil(1992, 8, 20, 12, 14, 0.0)) / 0.017453292519943295, 152.578787810, 1e-6);
    // An element set's epoch: day 84.12316441 of 2022 is 2022-03-25 02:57:21.405.
    tle t{};
    t.epoch_year = 2022;
    // Days count from 1, so 84 is 25 March (31 + 28 + 25), and 0.12316441 of 86,400 s is
    // 10,641.405 s, or 02:57:21.405.
    t.epoch_day = 84.12316441;
    jdate ep = tle_epoch(&t);
    EXPECT_NEAR(seconds(jd_from_civil(2022, 3, 25, 2, 57, 21.405), ep), 0.0, 1e-3);
    // Minutes keep their resolution across a split date: a microsecond
    // after a day's worth of minutes.
    jdate later = jd_add_minutes(ep, 1440.0 + 1e-6 / 60.0);
    // A Julian date in a single double resolves only about 40 microseconds, so this step would be
    // lost without the split.
    EXPECT_NEAR(seconds(ep, later) - 86400.0, 1e-6, 1e-9);
    // The added day must carry into the day part, leaving the fraction in [0, 1).
    EXPECT_GE(later.frac, 0.0);
    EXPECT_LT(later.frac, 1.0);
    EXPECT_NEAR(minutes_between(later, ep), -(1440.0 + 1e-6 / 60.0), 1e-9);
}

}  // namespace
