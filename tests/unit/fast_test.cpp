// Fast tracking: the cadence of the band sends, the shift estimated for
// the middle of each hold from the slope between deliveries, no command
// for an unchanged frequency, bounded extrapolation when deliveries stop,
// the forced updates, and the interval refused where the line cannot
// carry it.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "cli/options.h"
#include "core/commands.h"
#include "core/state.h"
#include "core/work.h"
#include "platform/host/pc.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

namespace {

struct Sent {
    uint32_t tick;
    int band;
    uint32_t hz;
};

class Fast : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_reset();
        f = &fake::install();
        st.screen = far_addr(0xB800, 0);
        st.isTSRflag = 1;
        st.ft = 2;
    }
    // What the service interrupt does for function 03h.
    void deliver(double r)
    {
        std::memcpy(st.rr_in, &r, 8);
        st.rr_tick = st.tcount;
    }
    // One timer tick with its work pass; the frequency commands it sent.
    void tick()
    {
        ++st.tcount;
        ++st.icount;
        size_t from = f->commands.size();
        sintrova_work();
        for (size_t i = from; i < f->commands.size(); ++i) {
            const std::string& c = f->commands[i];
            if (c[0] == 'F' && (c[1] == 'A' || c[1] == 'B'))
                sent.push_back({st.tcount, f->dc, (uint32_t)std::stoul(c.substr(2, 11))});
        }
    }
    fake::Serial* f = nullptr;
    std::vector<Sent> sent;
};

// One band every ft ticks; with both bands selected they take turns.
TEST_F(Fast, BandsTakeTurnsEveryFtTicks)
{
    struct Case { uint16_t ft; int16_t bflag; std::vector<int> bands; uint32_t step; };
    const Case cases[] = {
        {1, 1, {1, 1, 1, 1}, 1},
        {2, 1, {1, 1, 1, 1}, 2},
        {3, 0, {0, 0, 0, 0}, 3},
        {2, 2, {0, 1, 0, 1}, 2},
        {1, 2, {0, 1, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ft " << c.ft << " bflag " << c.bflag);
        SetUp();
        st.ft = c.ft;
        st.bflag = c.bflag;
        sent.clear();
        for (int t = 0; t < 40; ++t) {
            deliver(1e-6 + 1e-8 * t);   // a new shift at every tick
            tick();
        }
        ASSERT_GE(sent.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sent[i].band, c.bands[i]) << i;
        for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].tick - sent[i - 1].tick, c.step) << i;
    }
}

// Deliveries every 18 ticks of a range rate that changes steadily: each send
// carries the shift expected half way to the band's next send.
TEST_F(Fast, SendsTheShiftForTheMiddleOfTheHold)
{
    st.bflag = 1;
    st.ft = 4;                                   // hold 4 ticks: aim 2 ahead
    const double r0 = 1.0e-6, per_tick = -2.0e-9;   // -0.87 Hz a tick at 435 MHz
    auto truth = [&](double t) { return std::trunc(435000000.0 * -(r0 + per_tick * t)); };
    for (int t = 0; t < 400; ++t) {
        if (st.tcount % 18 == 0) deliver(r0 + per_tick * st.tcount);
        tick();
    }
    int checked = 0;
    for (const Sent& s : sent) {
        if (s.tick < 40) continue;               // two deliveries make the slope
        double want = 435000000.0 + truth(s.tick + 2.0);
        EXPECT_NEAR((double)s.hz, want, 2.0) << "tick " << s.tick;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST_F(Fast, AnUnchangedFrequencyIsNotSentAgain)
{
    st.bflag = 2;
    deliver(1.5e-6);
    for (int t = 0; t < 60; ++t) tick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].hz, 144000000u - 216u);
    EXPECT_EQ(sent[1].hz, 435000000u - 652u);
}

// The predictor stops: the slope runs on for two delivery periods past the
// last delivery (and the hold), then the last delivered shift is held.
TEST_F(Fast, ExtrapolationEndsWhenDeliveriesStop)
{
    st.bflag = 1;
    for (int t = 0; t < 1000; ++t) {
        if (st.tcount % 18 == 0 && st.tcount <= 180) deliver(1.0e-6 + 1.0e-8 * st.tcount);
        tick();
    }
    const int32_t last = (int32_t)std::trunc(435000000.0 * -(1.0e-6 + 1.0e-8 * 180));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().hz, (uint32_t)(435000000 + last));
    for (const Sent& s : sent) EXPECT_LE(s.tick, 180u + 2 * 18 + 2 + 2) << "sent after the bound";
}

// A forced update runs the update cycle as without fast tracking (base
// frequency sent), and fast tracking goes on after it.
TEST_F(Fast, ForcedUpdateRunsTheCycleThenFastGoesOn)
{
    st.bflag = 1;
    st.interval = 0;
    deliver(1.5e-6);
    for (int t = 0; t < 10; ++t) tick();
    st.upd_command = CMD_FORCE_B;
    size_t before = sent.size();
    for (int t = 0; t < 30; ++t) {
        deliver(1.5e-6 + 1e-8 * t);
        tick();
    }
    ASSERT_GT(sent.size(), before + 2);
    EXPECT_EQ(sent[before].hz, 435000000u) << "band 2's base frequency, as the cycle sends it";
    EXPECT_EQ(st.forceflag | st.base1flag | st.base2flag | st.bothflag, 0);
    EXPECT_NE(sent.back().hz, 435000000u) << "fast tracking again";
}

// The display keeps its own cadence of about a second.
TEST_F(Fast, DisplayRefreshesAboutOnceASecond)
{
    st.dflag = 1;
    st.ft = 1;
    deliver(1.5e-6);
    for (int t = 0; t < 40; ++t) tick();
    EXPECT_EQ(pc::screen_text(5, 60, 12), " 435.000.000");
    EXPECT_EQ(pc::screen_text(6, 60, 12), "    .  -.652");
}

// The refresh keeps its cadence while the bands take turns: about once a
// second, in a pass that sends nothing where there is one (ft = 2), and
// with a send only once it is a whole period late (ft = 1).
TEST_F(Fast, DisplayCadenceBesideTheSends)
{
    for (uint16_t ft : {2, 1}) {
        SCOPED_TRACE(ft);
        SetUp();
        st.dflag = 1;
        st.ft = ft;
        st.bflag = 2;
        sent.clear();
        std::vector<uint32_t> shown;
        for (int t = 0; t < 182; ++t) {
            deliver(1e-6 + 1e-8 * t);   // a new shift at every tick: every turn sends
            const uint32_t was = st.ft_shown;
            const size_t sends = sent.size();
            tick();
            if (st.ft_shown != was) {
                shown.push_back(st.tcount);
                if (ft == 2) {
                    EXPECT_EQ(sent.size(), sends) << "refreshed in a pass that sent, tick " << st.tcount;
                }
            }
        }
        ASSERT_GE(shown.size(), 2u);
        const uint32_t gap_min = ft == 2 ? 18u : 36u;
        for (size_t i = 1; i < shown.size(); ++i) {
            EXPECT_GE(shown[i] - shown[i - 1], gap_min) << "tick " << shown[i];
            EXPECT_LE(shown[i] - shown[i - 1], gap_min + 1) << "tick " << shown[i];
        }
    }
}

// The interval is refused where one band update (22 bytes) would take more
// than half of it on the line, whatever order the options come in, and
// above the longest taken; the line after the refusal says why.
const char TOO_LONG[] = "Fast tracking takes 0 (off) or up to 18 ticks (about a second)\n";

TEST(FastOption, InstallationRefusesWhatTheLineCannotCarry)
{
    struct Case { std::vector<const char*> args; int16_t rejected; uint16_t ft; const char* why; };
    const Case cases[] = {
        {{"/ft=2"}, 0, 2, ""},                        // 4800 bit/s, 8 data, 2 stop
        {{"/ft=1"}, 1, 0, "/ft=1 needs 9600 bit/s; at 4800 bit/s /ft takes 2 to 18\n"},
        {{"/ft=1", "/sp=9600"}, 0, 1, ""},
        {{"/sp=2400", "/ft=3"}, 1, 0, "/ft=3 needs 4800 bit/s; at 2400 bit/s /ft takes 4 to 18\n"},
        {{"/sp=2400", "/ft=4"}, 0, 4, ""},
        {{"/sp=9600", "/da=7", "/st=1", "/ft=1"}, 0, 1, ""},
        {{"/sp=9600", "/pa=e", "/ft=1"}, 1, 0,       // 12 bits a character
         "/ft=1 needs more than 9600 bit/s; at 9600 bit/s /ft takes 2 to 18\n"},
        {{"/sp=1200", "/ft=7"}, 1, 0, "/ft=7 needs 2400 bit/s; at 1200 bit/s /ft takes 8 to 18\n"},
        {{"/sp=1200", "/ft=8"}, 0, 8, ""},
        {{"/sp=600", "/ft=16"}, 0, 16, ""},
        {{"/ft=18"}, 0, 18, ""},
        // An unlisted speed runs the line at 110 bit/s, which carries none.
        {{"/sp=100", "/ft=18"}, 1, 0, "/ft=18 needs 600 bit/s; at 110 bit/s only /ft=0 (off)\n"},
        {{"/ft=19", "/sp=9600"}, 1, 0, TOO_LONG},
        {{"/ft=-1"}, 1, 0, TOO_LONG},
        {{"/ft=65535"}, 1, 0, TOO_LONG},
        {{"/ft=65536"}, 1, 0, TOO_LONG},              // not its low 16 bits, 0
        {{"/ft=0"}, 0, 0, ""},
        {{"/ft"}, 1, 0, ""},                          // no value: refused as it stands
    };
    for (const Case& c : cases) {
        state_reset();
        int16_t rejected = 0;
        const char* ft_arg = nullptr;
        for (const char* a : c.args) {
            rejected = (int16_t)(rejected + options1(a));
            if (std::strncmp(a, "/ft", 3) == 0) ft_arg = a;
        }
        rejected = (int16_t)(rejected + options1_done());
        SCOPED_TRACE(ft_arg);
        EXPECT_EQ(rejected, c.rejected) << pc::s.out;
        EXPECT_EQ(st.ft, c.ft);
        const std::string want = c.rejected ? std::string("Error in parameter: ") + ft_arg + "\n" + c.why : "";
        EXPECT_EQ(pc::s.out, want);
    }
}

TEST(FastOption, ConfiguringStartChecksTheResidentLine)
{
    const uint16_t RES = 0x5000;
    struct Case { const char* arg; int16_t result; uint16_t ft; const char* why; };
    const Case cases[] = {
        {"/ft=2", 0, 2, ""},
        {"/ft=1", 1, 7, "/ft=1 needs 9600 bit/s; at 4800 bit/s /ft takes 2 to 18\n"},
        {"/ft=-1", 1, 7, TOO_LONG},
        {"/ft=65536", 1, 7, TOO_LONG},
        {"/FT=0", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        state_reset();
        drvstate res = st;
        res.ft = 7;
        std::memcpy(pc::mem + RES * 16, &res, sizeof res);
        ft_ptr = far_of(RES, &st.ft);
        com_ptr = far_of(RES, &st.com);
        cmd_ptr = far_of(RES, &st.upd_command);
        EXPECT_EQ(options2(c.arg), c.result);
        drvstate after;
        std::memcpy(&after, pc::mem + RES * 16, sizeof after);
        EXPECT_EQ(after.ft, c.ft);
        EXPECT_EQ(pc::s.out, c.result ? std::string("Error in parameter: ") + c.arg + "\n" + c.why : "");
    }
}

}  // namespace
