// The station on the simulated PC: the work pass driven tick by tick as the
// timer hook drives it (count, then one pass), with the service interrupt's
// stores made directly on the driver state, and the rig behind the fake
// serial extension. Checks what the rig receives, and when, and what the
// status block shows.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/state.h"
#include "core/work.h"
#include "platform/host/pc.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

class StationPasses : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_reset();
        rig = &fake::install();
        st.screen = far_addr(0xB800, 0);
        st.isTSRflag = 1;
    }
    fake::Serial* rig;
    uint32_t ticks = 0;

    // The partner delivers a range rate: the raw bytes of the double.
    void deliver(double r)
    {
        st.rr_flag = 1;
        std::memcpy(st.rr_in, &r, 8);
        st.rr_flag = 0;
    }
    void post(uint8_t code) { st.upd_command = code; }
    // One timer tick: the hook counts, then runs one pass. Returns the
    // commands the rig received during that pass.
    std::string tick()
    {
        ++ticks;
        ++st.icount;
        ++st.tcount;
        size_t before = rig->commands.size();
        sintrova_work();
        return fake::commands_since(before);
    }
    // Ticks until the rig receives something (at most `limit`); the text
    // received, with the tick count at that moment in `at`.
    std::string until_sent(uint32_t limit, uint32_t& at)
    {
        for (uint32_t i = 0; i < limit; ++i) {
            std::string got = tick();
            if (!got.empty()) { at = ticks; return got; }
        }
        at = 0;
        return "";
    }
    std::string row(uint16_t r) { return pc::screen_text(r, 60, 12); }
};

// The event from delivery to the rig: band 2 at the tick at which icount
// reaches the interval, in two blocks, nothing before and nothing for band 1.
TEST_F(StationPasses, RangeRateReachesTheRig)
{
    deliver(1.5e-6);
    fake::expect({fake::write("DC1;MD4;"), fake::write("FA00434999348;")});
    for (int i = 1; i < 400; ++i) ASSERT_EQ(tick(), "") << i;
    EXPECT_EQ(st.icount, 399);
    EXPECT_EQ(tick(), "DC1;MD4;FA00434999348;");
    EXPECT_EQ(ticks, 400u);
    EXPECT_EQ(st.freq[1], 434999348u);
    EXPECT_EQ(st.doppler[1], -652);
    // Band 1 is not selected: phase 20 sends nothing and ends the cycle.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(tick(), "");
    EXPECT_EQ(st.icount, 0);
    EXPECT_EQ(st.upd_phase, 0);
    fake::verify();
}

TEST_F(StationPasses, CycleTiming)
{
    st.bflag = 2;
    deliver(1.5e-6);
    uint32_t at = 0;
    EXPECT_EQ(until_sent(1000, at), "DC1;MD4;FA00434999348;");
    EXPECT_EQ(at, 400u);
    EXPECT_EQ(until_sent(1000, at), "DC0;MD4;FA00143999784;");
    EXPECT_EQ(at, 420u);
    EXPECT_EQ(until_sent(1000, at), "DC1;MD4;FA00434999348;");
    EXPECT_EQ(at, 820u);                       // interval + 20 per cycle
    EXPECT_EQ(until_sent(1000, at), "DC0;MD4;FA00143999784;");
    EXPECT_EQ(at, 840u);
    st.interval = 30;
    EXPECT_EQ(until_sent(1000, at).substr(0, 4), "DC1;");
    EXPECT_EQ(at, 870u);
}

// Phases 1 to 19 and the time between cycles only count: no rig traffic,
// no screen write, no state change beyond the phase.
TEST_F(StationPasses, QuietPassesOnlyCount)
{
    post(CMD_DISPLAY_ON);
    st.bflag = 2;
    tick();                                    // phase 0, now at phase 1
    std::vector<uint8_t> screen(pc::mem + 0xB8000, pc::mem + 0xB8000 + 4000);
    for (uint16_t phase = 1; phase < 20; ++phase) {
        drvstate before = st;
        tick();
        EXPECT_EQ(st.upd_phase, phase + 1);
        before.upd_phase = (uint16_t)(phase + 1);
        before.icount = st.icount;
        before.tcount = st.tcount;
        EXPECT_EQ(std::memcmp(&before, &st, sizeof st), 0) << phase;
    }
    tick();                                    // phase 20 sends band 1
    EXPECT_EQ(rig->commands.size(), 6u);
    screen.assign(pc::mem + 0xB8000, pc::mem + 0xB8000 + 4000);
    for (int i = 0; i < 399; ++i) {
        drvstate before = st;
        tick();
        before.icount = st.icount;
        before.tcount = st.tcount;
        ASSERT_EQ(std::memcmp(&before, &st, sizeof st), 0) << i;
    }
    EXPECT_EQ(rig->commands.size(), 6u);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), pc::mem + 0xB8000));
}

// Off mode, bflag 1: a forced update sends band 2 at once with its base
// frequency and band 1 twenty passes later with its own; then silence.
TEST_F(StationPasses, ForceAInOffMode)
{
    st.uflag = 0;
    deliver(1.5e-6);
    post(CMD_FORCE_A);
    EXPECT_EQ(tick(), "DC1;MD4;FA00435000000;");
    EXPECT_EQ(st.freq[1], 434999348u);         // computed all the same
    for (int i = 0; i < 19; ++i) EXPECT_EQ(tick(), "");
    EXPECT_EQ(tick(), "DC0;MD4;FA00144000000;");
    EXPECT_EQ(st.freq[0], 143999784u);
    EXPECT_EQ(st.forceflag + st.base1flag + st.base2flag + st.bothflag, 0);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(tick(), "");
}

struct ModeCase {
    const char* name;
    uint16_t uflag, osflag;
    int16_t bflag;
    uint8_t code;
    const char* band2;                         // sent in the command's pass
    const char* band1;                         // sent twenty passes later
};

// Every forced update in every update mode, band 1 at 144 MHz and band 2 at
// 435 MHz, corrected by -216 and -652.
TEST_F(StationPasses, ForcedUpdatesInEveryMode)
{
    const char* B2 = "DC1;MD4;FA00435000000;";
    const char* F2 = "DC1;MD4;FA00434999348;";
    const char* B1 = "DC0;MD4;FA00144000000;";
    const char* F1 = "DC0;MD4;FA00143999784;";
    const ModeCase cases[] = {
        {"continuous A", 1, 0, 1, CMD_FORCE_A, B2, B1},
        {"continuous B", 1, 0, 3, CMD_FORCE_B, B2, B1},
        {"continuous C", 1, 0, 3, CMD_FORCE_C, B2, B1},
        {"continuous D", 1, 0, 0, CMD_FORCE_D, B2, F1},
        {"continuous OS", 1, 0, 0, CMD_FORCE_OS, "", F1},
        {"on request A", 0, 1, 3, CMD_FORCE_A, B2, B1},
        {"on request B", 0, 1, 1, CMD_FORCE_B, B2, B1},
        {"on request C", 0, 1, 3, CMD_FORCE_C, B2, B1},
        {"on request D", 0, 1, 3, CMD_FORCE_D, B2, F1},
        {"on request OS", 0, 1, 1, CMD_FORCE_OS, F2, ""},
        {"on request OS both", 0, 1, 2, CMD_FORCE_OS, F2, F1},
        {"off A", 0, 0, 3, CMD_FORCE_A, B2, B1},
        {"off B", 0, 0, 0, CMD_FORCE_B, B2, B1},
        {"off C", 0, 0, 2, CMD_FORCE_C, "", ""},
        {"off D", 0, 0, 2, CMD_FORCE_D, "", ""},
        {"off OS", 0, 0, 2, CMD_FORCE_OS, "", ""},
    };
    for (const ModeCase& c : cases) {
        SetUp();
        st.uflag = c.uflag;
        st.osflag = c.osflag;
        st.bflag = c.bflag;
        deliver(1.5e-6);
        post(c.code);
        EXPECT_EQ(tick(), c.band2) << c.name;
        std::string later;
        for (int i = 0; i < 20; ++i) later += tick();
        EXPECT_EQ(later, c.band1) << c.name;
        EXPECT_EQ(st.forceflag + st.base2flag + st.bothflag, 0) << c.name;
        EXPECT_TRUE(rig->garbage.empty()) << c.name;
    }
}

// base1flag waits for the next cycle in which sends run: set in off mode,
// it makes band 1 go out with its base frequency once updating is back on.
TEST_F(StationPasses, BaseFlagOfBandOneWaitsForSends)
{
    st.uflag = 0;
    deliver(1.5e-6);
    post(CMD_FORCE_C);
    std::string sent;
    for (int i = 0; i < 21; ++i) sent += tick();
    EXPECT_EQ(sent, "");
    EXPECT_EQ(st.base1flag, 1);
    EXPECT_EQ(st.base2flag + st.bothflag, 0);
    post(CMD_TOGGLE_UPDATE);
    EXPECT_EQ(tick(), "DC1;MD4;FA00434999348;");
    for (int i = 0; i < 19; ++i) tick();
    EXPECT_EQ(tick(), "DC0;MD4;FA00144000000;");
    EXPECT_EQ(st.base1flag, 0);
}

// A forced update after phase 0 already ran: band 2 missed its turn, its
// flag is cleared at the end of the cycle and not carried into the next.
TEST_F(StationPasses, BaseFlagOfBandTwoEndsWithTheCycle)
{
    st.uflag = 0;
    st.osflag = 1;
    st.bflag = 3;
    post(CMD_TOGGLE_DISPLAY_BAND);
    tick();
    tick();
    post(CMD_FORCE_D);                         // at phase 2
    std::string sent;
    for (int i = 0; i < 19; ++i) sent += tick();
    EXPECT_EQ(sent, "DC0;MD4;FA00144000000;"); // band 1 by bothflag, corrected
    EXPECT_EQ(st.base2flag, 0);
    post(CMD_FORCE_OS);
    EXPECT_EQ(tick(), "");                     // bflag 3: nothing selected
}

TEST_F(StationPasses, CommandKeepsACycleUnderWay)
{
    st.bflag = 2;
    post(0x05);                                // no effect, starts a cycle
    EXPECT_EQ(tick(), "DC1;MD4;FA00435000000;");
    EXPECT_EQ(st.upd_command, 0);
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_EQ(st.upd_phase, 7);
    post(CMD_UP_10);                           // in the pass that runs phase 7
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(st.upd_phase, 8);
    std::string sent;
    int passes = 0;
    while (sent.empty() && passes < 50) { sent = tick(); ++passes; }
    EXPECT_EQ(passes, 13);
    EXPECT_EQ(sent, "DC0;MD4;FA00144000010;");
}

// A base frequency, offsets and the tuning steps reach the rig through the
// estimator at the next computation.
TEST_F(StationPasses, TuningReachesTheRigAtTheNextCycle)
{
    deliver(1.5e-6);
    uint32_t at = 0;
    until_sent(1000, at);
    post(CMD_UP_1000);
    post(CMD_UP_1000);                          // the newer write replaces it
    for (int i = 0; i < 20; ++i) tick();       // the command's pass, then phases
    EXPECT_EQ(st.offset[1], 1000);
    std::string sent = until_sent(1000, at);
    EXPECT_EQ(sent, "DC1;MD4;FA00435000348;");
    std::memcpy(st.bf_str, "437000000", 10);   // as function 19h leaves it
    st.bf_len = 10;
    post(CMD_SET_BASE_FREQ);
    for (int i = 0; i < 21; ++i) tick();
    sent = until_sent(1000, at);
    EXPECT_EQ(sent, "DC1;MD4;FA00436999345;");  // 437e6 * 1.5e-6 = 655.5
}

// With an IF offset the tracking update subtracts it.
TEST_F(StationPasses, IFOffsetApplied)
{
    st.IF_offset[1] = 435000000 - 145000000;
    deliver(1.5e-6);
    uint32_t at = 0;
    EXPECT_EQ(until_sent(1000, at), "DC1;MD4;FA00144999348;");
}

// The status block at each phase: band 2 is shown at phase 0 of every
// cycle; band 1, when shown, at phase 0 with its last figures and at phase
// 20 when it is sent.
TEST_F(StationPasses, DisplayAtEachPhase)
{
    deliver(1.5e-6);
    post(CMD_DISPLAY_ON);
    tick();
    EXPECT_EQ(pc::screen_text(4, 58, 1), "S");
    EXPECT_EQ(row(4), "    .   .  0");
    EXPECT_EQ(row(5), " 435.000.000");
    EXPECT_EQ(row(6), "    .  -.652");
    EXPECT_EQ(row(7), " 434.999.348");
    EXPECT_EQ(pc::screen_text(7, 73, 3), "US-");
    EXPECT_EQ(pc::screen_cell(7, 73), 0x4E00 + 'U');

    // Band 1 shown, not selected: phase 0 shows its figures as they were
    // last computed (never, so far: no shift), phase 20 does not show it.
    post(CMD_TOGGLE_DISPLAY_BAND);
    for (int i = 0; i < 19; ++i) tick();
    EXPECT_EQ(pc::screen_text(4, 58, 1), "S");  // no display since phase 0
    tick();                                    // phase 20, band 1 not sent
    EXPECT_EQ(pc::screen_text(4, 58, 1), "S");
    for (int i = 0; i < 400; ++i) tick();      // next phase 0
    EXPECT_EQ(pc::screen_text(4, 58, 1), "M");
    EXPECT_EQ(row(6), "    .   .  0");
    EXPECT_EQ(row(7), " 144.000.000");

    uint32_t at = 0;
    // Band 1 selected too: phase 20 computes, shows and sends it.
    post(CMD_UPDATE_BOTH);
    for (int i = 0; i < 19; ++i) tick();
    EXPECT_EQ(row(7), " 144.000.000");
    EXPECT_EQ(until_sent(5, at), "DC0;MD4;FA00143999784;");
    EXPECT_EQ(st.upd_phase, 0);
    EXPECT_EQ(row(6), "    .  -.216");
    EXPECT_EQ(row(7), " 143.999.784");
    EXPECT_EQ(pc::screen_text(7, 73, 3), "U&-");

    // Off: the picture stays as it was.
    post(CMD_DISPLAY_OFF);
    deliver(-3e-6);
    for (int i = 0; i < 500; ++i) tick();
    EXPECT_EQ(row(7), " 143.999.784");
}

// Every pass brackets its work with the extended-error save and restore:
// DOS hands the interrupted program its own error back.
TEST_F(StationPasses, ExtendedErrorKeptAcrossPasses)
{
    pc::s.dos.xerror = Regs{0x0002, 0x0801, 0x0200, 0x1111, 0, 0x2222, 0x3333, 0, 0x4444, 0};
    st.bflag = 2;
    post(CMD_FORCE_A);
    for (int i = 0; i < 25; ++i) tick();
    EXPECT_EQ(pc::s.dos.xerror_sets.size(), 25u);
    EXPECT_EQ(pc::s.dos.xerror.ax, 0x0002);
    EXPECT_EQ(pc::s.dos.xerror.bx, 0x0801);
    EXPECT_EQ(pc::s.dos.xerror.dx, 0x1111);
    EXPECT_EQ(pc::s.dos.xerror.es, 0x4444);
}

// The band 2 frequencies the rig was sent in `n` ticks, with the partner
// delivering `rate_at(tick)` before each tick (NAN: no delivery).
class Estimator : public StationPasses {
protected:
    template <class Rate>
    std::vector<uint32_t> band2_sends(int n, Rate rate_at)
    {
        std::vector<uint32_t> hz;
        for (int i = 0; i < n; ++i) {
            const double r = rate_at(ticks + 1);
            if (!std::isnan(r)) deliver(r);
            const std::string got = tick();
            const size_t at = got.find("DC1;MD4;FA00");
            if (at != std::string::npos) hz.push_back((uint32_t)std::stoul(got.substr(at + 12, 9)));
        }
        return hz;
    }
};

// One delivery of 7.5e-5 among steady ones of 1.5e-6 (a shift of -32624
// Hz, the product 32624.99... truncated, among -652 Hz): the slope it leaves is extrapolated for twice the
// span it was measured over, then the raw shift is sent again, for good.
TEST_F(Estimator, OneOffJumpIsExtrapolatedOnlyWithinTheBound)
{
    st.interval = 36;                          // band 2 every 56 ticks, from tick 36
    const uint32_t jump_tick = 36 + 56 * 5;
    auto sends = band2_sends(jump_tick + 1300, [&](uint32_t t) { return t == jump_tick ? 7.5e-5 : 1.5e-6; });
    ASSERT_GT(sends.size(), 6u + 1300u / 56u - 1u);
    const std::vector<uint32_t> around(sends.begin() + 4, sends.begin() + 10);
    EXPECT_EQ(around, (std::vector<uint32_t>{
                          434999348u,          // steady
                          434967376u,          // the jump: 435000000 - 32624
                          434999348u,          // back: a change, sent raw
                          435031320u,          // 56 ticks on: slope 31972 / 56 ticks
                          435032115u,          // 112 ticks on: held to 16 bits
                          434999348u}));       // past twice the span: raw again
    for (size_t i = 9; i < sends.size(); ++i) EXPECT_EQ(sends[i], 434999348u) << "send " << i;
}

// The predictor delivers a new range rate every other cycle, the shift
// moving by -40 Hz each time, and then stops. The last slope is carried on
// for twice the span it was measured over, then the last shift is held.
TEST_F(Estimator, PredictorThatStopsIsHeldAfterTheBound)
{
    st.interval = 36;
    // Base 435 MHz: the rate whose product lies half a hertz beyond `raw`.
    const auto rate_for = [](int raw) { return -(raw - 0.5) / 435e6; };
    const int deliveries = 8;
    auto sends = band2_sends(36 + 112 * deliveries + 3000, [&](uint32_t t) {
        if (t < 36 || (t - 36) % 112 != 0 || (t - 36) / 112 >= (uint32_t)deliveries) return (double)NAN;
        return rate_for(-100 - 40 * (int)((t - 36) / 112));
    });
    const int last = -100 - 40 * (deliveries - 1);   // -380
    ASSERT_GT(sends.size(), (size_t)(2 * deliveries + 8));
    // While it delivers: each new shift sent raw, half the slope on between.
    EXPECT_EQ(sends[2 * deliveries - 2], 435000000u + (uint32_t)last);
    EXPECT_EQ(sends[2 * deliveries - 3], 435000000u + (uint32_t)(last + 40 - 20));
    // After the last delivery: 56, 112, 168 and 224 ticks of the slope...
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(sends[2 * deliveries - 2 + k], 435000000u + (uint32_t)(last - 20 * k)) << k;
    // ...then the last shift, held for as long as the run goes on.
    for (size_t i = 2 * deliveries + 3; i < sends.size(); ++i)
        EXPECT_EQ(sends[i], 435000000u + (uint32_t)last) << "send " << i;
}
