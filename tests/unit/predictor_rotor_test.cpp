// The predictor's rotor work on the host, tick by tick through the ISS's
// 87 degree pass, the rotor's line on the fake serial extension (a rotor
// that never answers): one plan for the pass, the rise point first, the
// texts well formed; a clock set back in the middle of the pass is
// followed by a new plan for the rest.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include "bench/host/rotsim.h"
#include "orbit/time.h"
#include "predictor/rotor_work.h"
#include "predictor/track.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

namespace {

// The DOS clock at 2022-03-25 hh:mm:00 UTC, the predictor and its rotor
// started as the installer leaves them; returns the BIOS count.
uint32_t start(int hh, int mm)
{
    std::ifstream f(std::string(SOURCE_DIR) + "/tools/orbits/iss.tle");
    std::stringstream b;
    b << f.rdbuf();
    std::string text = b.str();
    tle t;
    tle_error e;
    EXPECT_EQ(tle_find(text.data(), (uint32_t)text.size(), nullptr, &t, &e), 0);
    pm = pm_state{};
    EXPECT_EQ(sgp4_init(&pm.model, &t), 0);
    pm.epoch = tle_epoch(&t);
    pm.site = {47.0707, 15.4395, 360.0};
    const uint32_t count = (uint32_t)std::lround((hh * 60 + mm) * TICKS_PER_MIN);
    pm_start(2022, 3, 25, count, 0.0);
    rot_defaults(&pm_rot);
    EXPECT_EQ(rot_option(&pm_rot, "/rp=2"), 0);
    EXPECT_EQ(rot_option(&pm_rot, "/rr=450"), 0);
    pm_rotor_start(count);
    return count;
}

struct Traffic {
    int texts = 0, queries = 0, malformed = 0;
    std::string first;
};

Traffic lines(const std::string& wire)
{
    bench::RotModel m;
    m.range = 450;
    m.feed(wire, 0);
    Traffic r;
    r.malformed = m.malformed();
    for (const bench::RotLine& l : m.log) {
        if (l.text == "C2") {
            r.queries++;
        } else {
            if (r.first.empty()) r.first = l.text;
            r.texts++;
        }
    }
    return r;
}

class PredictorRotor : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_reset();
        rig = &fake::install();
    }
    fake::Serial* rig;
};

TEST_F(PredictorRotor, OnePlanForThePass)
{
    uint32_t c0 = start(16, 30);
    const uint32_t end = c0 + (uint32_t)(17 * TICKS_PER_MIN);
    int32_t first_text = -1;
    for (uint32_t c = c0; c < end; c++) {
        pm_rotor_work(c);
        if (first_text < 0 && rig->wire.find('W') != std::string::npos) first_text = (int32_t)(c - c0);
    }
    EXPECT_EQ(pm_rs.passes, 1);
    Traffic r = lines(rig->wire);
    EXPECT_EQ(r.malformed, 0);
    EXPECT_GT(r.texts, 60);
    EXPECT_GT(r.queries, 10);
    // The rise (16:34:22) less the 90 s of /rl: 16:32:52, give or take the
    // 10 s between the samples planned on.
    const double at = (first_text / TICKS_PER_MIN) * 60.0;
    EXPECT_NEAR(at, 172, 11) << "seconds after 16:30";
}

TEST_F(PredictorRotor, ClockSetBackDuringThePass)
{
    uint32_t c0 = start(16, 36);
    const uint32_t back = c0 + (uint32_t)(2 * TICKS_PER_MIN);
    for (uint32_t c = c0; c < back; c++) pm_rotor_work(c);
    EXPECT_EQ(pm_rs.passes, 1);
    EXPECT_EQ(pm_rs.phase, PR_FOLLOW);
    const size_t before = rig->wire.size();
    // 30 s back: the plan goes, the rest of the pass is planned again.
    const uint32_t c1 = back - (uint32_t)(0.5 * TICKS_PER_MIN);
    for (uint32_t c = c1; c < c1 + (uint32_t)(1 * TICKS_PER_MIN); c++) pm_rotor_work(c);
    EXPECT_EQ(pm_rs.passes, 2);
    EXPECT_EQ(pm_rs.phase, PR_FOLLOW);
    Traffic r = lines(rig->wire.substr(before));
    EXPECT_EQ(r.malformed, 0);
    EXPECT_GT(r.texts, 5);
}

}  // namespace
