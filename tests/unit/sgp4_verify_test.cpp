// The model against its published verification set, as Debian's
// python3-sgp4 ships it: SGP4-VER.TLE (the sets, each second line followed
// by the start, stop and step of its run in minutes) and tcppver.out (the
// TEME states the reference code gives at the run's times; a run that the
// model stops with an error ends early).
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "orbit/sgp4.h"
#include "orbit/tle.h"

namespace {

struct run {
    std::string line1, line2;
    double start, stop, step;
};

struct state {
    double t, r[3], v[3];
};

// The set's last cases (33333 and on) were made by editing other sets'
// lines without their checksums: those lines get theirs here.
std::string with_checksum(std::string l)
{
    int sum = 0;
    for (int i = 0; i < 68; ++i)
        sum += (l[i] >= '0' && l[i] <= '9') ? l[i] - '0' : l[i] == '-';
    l[68] = (char)('0' + sum % 10);
    return l;
}

std::string data_file(const char* name) { return std::string(SGP4_VERIFICATION_DIR) + "/" + name; }

std::vector<run> read_runs()
{
    std::ifstream in(data_file("SGP4-VER.TLE"));
    std::vector<run> runs;
    std::string l, l1;
    while (std::getline(in, l)) {
        if (l.rfind("1 ", 0) == 0) l1 = l;
        if (l.rfind("2 ", 0) == 0) {
            run r;
            r.line1 = l1.substr(0, 69);
            r.line2 = l.substr(0, 69);
            if (std::stoul(r.line1.substr(2, 5)) >= 33333) {
                r.line1 = with_checksum(r.line1);
                r.line2 = with_checksum(r.line2);
            }
            std::istringstream rest(l.substr(69));
            rest >> r.start >> r.stop >> r.step;
            runs.push_back(r);
        }
    }
    return runs;
}

// The states of each run in the file's order; each block starts "NNNNN xx".
std::vector<std::pair<uint32_t, std::vector<state>>> read_states()
{
    std::ifstream in(data_file("tcppver.out"));
    std::vector<std::pair<uint32_t, std::vector<state>>> out;
    std::string l;
    while (std::getline(in, l)) {
        std::istringstream w(l);
        if (l.find("xx") != std::string::npos) {
            uint32_t n;
            w >> n;
            out.push_back({n, {}});
        } else if (!out.empty()) {
            state s;
            if (w >> s.t >> s.r[0] >> s.r[1] >> s.r[2] >> s.v[0] >> s.v[1] >> s.v[2])
                out.back().second.push_back(s);
        }
    }
    return out;
}

// Where the reference run stops and with which of the model's errors
// (python3-sgp4 reports the same code at the next step).
const std::map<uint32_t, int> stops = {
    {22312, SGP4_ECC}, {28350, SGP4_ECC}, {28872, SGP4_DECAYED}, {29141, SGP4_DECAYED}};

TEST(Sgp4Verification, EveryNearEarthStateWithin10mAnd1cmPerSecond)
{
    std::vector<run> runs = read_runs();
    auto states = read_states();
    ASSERT_EQ(runs.size(), states.size()) << "cannot read " << data_file("SGP4-VER.TLE");
    ASSERT_GE(runs.size(), 30u);
    double worst_r = 0, worst_v = 0;
    int near = 0, deep = 0, compared = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const run& rn = runs[i];
        std::string text = rn.line1 + "\n" + rn.line2 + "\n";
        tle t;
        tle_error err;
        ASSERT_EQ(tle_find(text.data(), (uint32_t)text.size(), nullptr, &t, &err), TLE_FOUND)
            << rn.line1 << ": line " << err.line << " " << err.field;
        ASSERT_EQ(t.catnum, states[i].first);
        sgp4_model m;
        int st = sgp4_init(&m, &t);
        if (t.mean_motion < 1440.0 / 225.0 * 0.99 || st == SGP4_DEEPSPACE) {
            // Deep space, refused: every such set has a period over 225 minutes.
            EXPECT_EQ(st, SGP4_DEEPSPACE) << t.catnum;
            EXPECT_GE(sgp4_period_min(&m), 225.0) << t.catnum;
            ++deep;
            continue;
        }
        ++near;
        const auto& listed = states[i].second;
        ASSERT_FALSE(listed.empty()) << t.catnum;
        for (const state& s : listed) {
            double r[3], v[3];
            ASSERT_EQ(sgp4_at(&m, s.t, r, v), SGP4_OK) << t.catnum << " at " << s.t;
            double dr = 0, dv = 0;
            for (int k = 0; k < 3; ++k) {
                dr += (r[k] - s.r[k]) * (r[k] - s.r[k]);
                dv += (v[k] - s.v[k]) * (v[k] - s.v[k]);
            }
            dr = std::sqrt(dr) * 1000.0;   // m
            dv = std::sqrt(dv) * 1000.0;   // m/s
            EXPECT_LE(dr, 10.0) << t.catnum << " at " << s.t << " min";
            EXPECT_LE(dv, 0.01) << t.catnum << " at " << s.t << " min";
            worst_r = std::max(worst_r, dr);
            worst_v = std::max(worst_v, dv);
            ++compared;
        }
        // A run the reference stops early stops here with the same error.
        double last = listed.back().t;
        auto stop = stops.find(t.catnum);
        if (last < rn.stop - 1e-9) {
            ASSERT_NE(stop, stops.end()) << t.catnum << " stops early in the reference";
            double r[3], v[3];
            EXPECT_EQ(sgp4_at(&m, std::min(last + rn.step, rn.stop), r, v), stop->second) << t.catnum;
        } else {
            EXPECT_EQ(stop, stops.end()) << t.catnum << " runs to its end in the reference";
        }
    }
    EXPECT_EQ(near, 9);
    RecordProperty("largest_position_difference_m", std::to_string(worst_r));
    RecordProperty("largest_velocity_difference_m_s", std::to_string(worst_v));
    std::printf("verification set: %d near-Earth runs, %d states; %d deep-space sets refused\n"
                "largest differences: position %.3g m, velocity %.3g m/s\n",
                near, compared, deep, worst_r, worst_v);
}

}  // namespace
