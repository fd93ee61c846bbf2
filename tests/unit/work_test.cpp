// Command execution of the work pass: each code's effect and the common
// ending. The cycle itself is in station_test.
#include <gtest/gtest.h>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/state.h"
#include "core/work.h"
#include "platform/host/pc.h"
#include "resident/service.h"
#include "tests/support/freq_texts.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_reset();
        fake::install();
        st.screen = far_addr(0xB800, 0);
    }
    void rate(double r) { std::memcpy(st.rr_in, &r, 8); }
    // Function 19h as a program calls it: AL = count, DS:SI = the text
    // (with its terminator, as a caller sends it).
    void post_text(const std::string& text, uint8_t count)
    {
        const uint16_t seg = 0x2000, off = 0x0100;
        for (size_t i = 0; i <= text.size(); ++i)
            far_wr8(far_addr(seg, (uint16_t)(off + i)), i < text.size() ? (uint8_t)text[i] : 0);
        Regs r{};
        r.ax = hilo(CMD_SET_BASE_FREQ, count);
        r.ds = seg;
        r.si = off;
        service(r);
    }
    // The frequencies the rig was sent, in order.
    std::vector<uint32_t> trx_freqs()
    {
        std::vector<uint32_t> hz;
        for (const std::string& c : fake::serial().commands)
            if (c.size() == 14 && c.compare(0, 2, "FA") == 0) hz.push_back((uint32_t)std::stoul(c.substr(4, 9)));
        return hz;
    }
    void command(uint8_t code)
    {
        st.upd_command = code;
        sintrova_work();
    }
};

// Every code, with or without an effect, is consumed and starts a cycle.
TEST_F(Commands, CommonEndingForEveryCode)
{
    for (int code = 1; code <= 0xFF; ++code) {
        state_reset();
        fake::install();
        st.upd_command = (uint8_t)code;
        st.icount = 3;
        sintrova_work();
        EXPECT_EQ(st.upd_command, 0) << code;
        // icount = interval, so phase 0 ran in the same pass.
        EXPECT_EQ(st.icount, st.interval) << code;
        EXPECT_EQ(st.upd_phase, 1) << code;
    }
}

struct StepCase {
    uint8_t code;
    uint16_t d_bnd;
    int16_t bflag;
    uint16_t invflag;
    int32_t moved[2];   // change of base_freq and offset per band index
};

TEST_F(Commands, TuningSteps)
{
    const StepCase cases[] = {
        {CMD_UP_100, 1, 2, 1, {-100, 100}},
        {CMD_UP_100, 1, 2, 0, {100, 100}},
        {CMD_UP_1000, 1, 0, 1, {-1000, 0}},
        {CMD_UP_1000, 1, 0, 0, {1000, 0}},
        {CMD_DOWN_10, 0, 0, 1, {-10, 0}},
        {CMD_DOWN_10, 0, 1, 1, {0, 10}},
        {CMD_DOWN_100, 0, 2, 0, {-100, -100}},
        {CMD_UP_10, 1, 1, 1, {0, 10}},
        {CMD_DOWN_1000, 1, 2, 1, {1000, -1000}},
        {CMD_UP_1000, 1, 3, 0, {0, 0}},       // neither band
        {CMD_UP_1000, 0, -1, 0, {0, 0}},
    };
    for (const StepCase& c : cases) {
        state_reset();
        fake::install();
        st.uflag = 0;                          // no sends: freq stays put
        st.d_bnd = c.d_bnd;
        st.bflag = c.bflag;
        st.invflag = c.invflag;
        command(c.code);
        for (int b = 0; b < 2; ++b) {
            const uint32_t base0 = b ? 435000000u : 144000000u;
            EXPECT_EQ(st.base_freq[b], base0 + (uint32_t)c.moved[b]) << (int)c.code << " band " << b;
            EXPECT_EQ(st.offset[b], c.moved[b]) << (int)c.code << " band " << b;
            // A step changes no corrected frequency by itself.
            EXPECT_EQ(st.old_freq[b], base0);
        }
        EXPECT_EQ(st.upd_command, 0);
    }
}

// A step that would take a band's base frequency, or the frequency sent for
// it, outside 65,537..4,294,901,759 Hz leaves that band as it is; the other
// band moves as it would. Steps of 1000 Hz with bflag 2, band 2 shown.
TEST_F(Commands, TuningStepStopsWhereTheBaseFrequencyRuleDoes)
{
    struct Case {
        const char* what;
        uint8_t code;
        uint16_t invflag;
        uint32_t base[2];
        uint32_t if_hz[2];   // with the IF offset main works out from base
        int32_t moved[2];
    };
    const Case cases[] = {
        {"band 1 down to the lowest", CMD_UP_1000, 1, {66537, 435000000}, {0, 0}, {-1000, 1000}},
        {"band 1 down past the lowest", CMD_UP_1000, 1, {66536, 435000000}, {0, 0}, {0, 1000}},
        {"band 2 up to the highest", CMD_UP_1000, 0, {144000000, 4294900759u}, {0, 0}, {1000, 1000}},
        {"band 2 up past the highest", CMD_UP_1000, 0, {144000000, 4294900760u}, {0, 0}, {1000, 0}},
        {"band 1 at the lowest, band 2 at the highest", CMD_DOWN_1000, 0, {65537, 4294901759u}, {0, 0},
         {0, -1000}},
        // With an IF the base frequency stays well inside; what would be sent
        // for it does not: the IF plus the distance from the base at
        // installation.
        {"band 2 sent below the lowest", CMD_DOWN_1000, 0, {144000000, 435000000}, {0, 65537}, {-1000, 0}},
        {"band 2 sent at the lowest after the step", CMD_DOWN_1000, 0, {144000000, 435000000}, {0, 66537},
         {-1000, -1000}},
        {"band 1 sent above the highest", CMD_DOWN_1000, 1, {144000000, 435000000}, {4294901759u, 0}, {0, -1000}},
        {"band 1 with an IF of 2^31 Hz", CMD_DOWN_1000, 1, {144000000, 435000000}, {2147483648u, 0},
         {1000, -1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_reset();
        fake::install();
        st.uflag = 0;
        st.d_bnd = 1;
        st.bflag = 2;
        st.invflag = c.invflag;
        for (int b = 0; b < 2; ++b) {
            st.base_freq[b] = st.freq[b] = st.old_freq[b] = c.base[b];
            st.IF[b] = c.if_hz[b];
            st.IF_offset[b] = c.if_hz[b] ? (int32_t)(c.base[b] - c.if_hz[b]) : 0;
        }
        command(c.code);
        for (int b = 0; b < 2; ++b) {
            EXPECT_EQ(st.base_freq[b], c.base[b] + (uint32_t)c.moved[b]) << "band " << b;
            EXPECT_EQ(st.offset[b], c.moved[b]) << "band " << b;
        }
        EXPECT_EQ(st.upd_command, 0);
    }
}

// The bands near both ends and tuned on: band 2 up, band 1 down with the
// inverted offset, each band sent after every step. Each stops at the last
// step the rule takes and the rig never gets a wrapped frequency; clearing
// the offset gives both base frequencies back.
TEST_F(Commands, TuningStepsNeverWrapWhatTheRigIsSent)
{
    const uint32_t f1 = 65537u + 45500u, f2 = 4294901759u - 45500u;
    st.base_freq[0] = st.freq[0] = st.old_freq[0] = f1;
    st.base_freq[1] = st.freq[1] = st.old_freq[1] = f2;
    st.bflag = 2;
    st.invflag = 1;
    st.interval = 0;
    std::vector<uint32_t> sent[2];
    for (int i = 0; i < 90; ++i) {
        command(CMD_UP_1000);
        for (int pass = 0; pass < 20; ++pass) sintrova_work();   // phase 20: band 1
    }
    int band = -1;
    for (const std::string& c : fake::serial().commands) {
        if (c == "DC0;" || c == "DC1;") band = c[2] - '0';
        if (c.size() == 14 && c.compare(0, 2, "FA") == 0) sent[band].push_back((uint32_t)std::stoull(c.substr(2, 11)));
    }
    ASSERT_EQ(sent[0].size(), 90u);
    ASSERT_EQ(sent[1].size(), 90u);
    EXPECT_EQ(st.base_freq[0], f1 - 45000u);
    EXPECT_EQ(st.base_freq[1], f2 + 45000u);
    for (uint32_t hz : sent[0]) {
        EXPECT_GE(hz, f1 - 45000u);
        EXPECT_LE(hz, f1);
    }
    for (uint32_t hz : sent[1]) {
        EXPECT_GE(hz, f2);
        EXPECT_LE(hz, f2 + 45000u);
    }
    command(CMD_CLEAR_OFFSET);
    EXPECT_EQ(st.base_freq[0], f1);
    EXPECT_EQ(st.base_freq[1], f2);
}

TEST_F(Commands, ClearOffsetUndoesSteps)
{
    for (uint16_t inv : {0, 1}) {
        state_reset();
        fake::install();
        rate(1.5e-6);
        st.bflag = 2;
        st.invflag = inv;
        st.uflag = 0;
        command(CMD_UP_10);
        command(CMD_UP_100);
        ASSERT_EQ(st.offset[1], 110);
        ASSERT_EQ(st.offset[0], inv ? -110 : 110);
        command(CMD_CLEAR_OFFSET);
        EXPECT_EQ(st.offset[0], 0);
        EXPECT_EQ(st.offset[1], 0);
        EXPECT_EQ(st.base_freq[0], 144000000u);
        EXPECT_EQ(st.base_freq[1], 435000000u);
        // Both bands recomputed at once with the raw shift.
        EXPECT_EQ(st.freq[0], 144000000u - 216);
        EXPECT_EQ(st.freq[1], 435000000u - 652);
        EXPECT_EQ(st.old_freq[1], st.freq[1]);
    }
}

TEST_F(Commands, ClearOffsetOnlyTheSelectedBands)
{
    st.bflag = 2;
    command(CMD_DOWN_1000);
    st.bflag = 1;
    command(CMD_CLEAR_OFFSET);
    EXPECT_EQ(st.offset[0], -1000);
    EXPECT_EQ(st.base_freq[0], 143999000u);
    EXPECT_EQ(st.offset[1], 0);
    EXPECT_EQ(st.base_freq[1], 435000000u);
}

TEST_F(Commands, NextUpdateBandCycles)
{
    st.bflag = 0;
    for (int16_t want : {1, 2, 3, 0, 1}) {
        command(CMD_NEXT_UPDATE_BAND);
        EXPECT_EQ(st.bflag, want);
    }
    st.bflag = 7;                              // out of range: back inside
    command(CMD_NEXT_UPDATE_BAND);
    EXPECT_EQ(st.bflag, 0);
}

struct FlagCase {
    uint8_t code;
    uint16_t uflag, osflag;                    // before
    uint16_t uflag_after, osflag_after;
};

// Update modes: continuous, on request and off, as the two toggles move
// between them; toggling is logical negation.
TEST_F(Commands, UpdateModeToggles)
{
    const FlagCase cases[] = {
        {CMD_TOGGLE_UPDATE, 1, 0, 0, 0}, {CMD_TOGGLE_UPDATE, 0, 0, 1, 0},
        {CMD_TOGGLE_UPDATE, 0, 1, 1, 0}, {CMD_TOGGLE_UPDATE, 5, 0, 0, 0},
        {CMD_TOGGLE_OS, 0, 1, 0, 0}, {CMD_TOGGLE_OS, 0, 0, 0, 1},
        {CMD_TOGGLE_OS, 1, 0, 0, 1}, {CMD_TOGGLE_OS, 0, 9, 0, 0},
    };
    for (const FlagCase& c : cases) {
        st.uflag = c.uflag;
        st.osflag = c.osflag;
        command(c.code);
        EXPECT_EQ(st.uflag, c.uflag_after) << (int)c.code << " " << c.uflag << c.osflag;
        EXPECT_EQ(st.osflag, c.osflag_after) << (int)c.code << " " << c.uflag << c.osflag;
    }
}

// Commands that set one field, given in order from the initial state.
TEST_F(Commands, BandSelectionDisplayAndInvert)
{
    const struct { uint8_t code; uint16_t d_bnd, dflag; int16_t bflag; uint16_t invflag; } steps[] = {
        {CMD_TOGGLE_DISPLAY_BAND, 0, 0, 1, 0},
        {CMD_TOGGLE_DISPLAY_BAND, 1, 0, 1, 0},
        {CMD_DISPLAY_ON, 1, 1, 1, 0},
        {CMD_DISPLAY_OFF, 1, 0, 1, 0},
        {CMD_UPDATE_BOTH, 1, 0, 2, 0},
        {CMD_TOGGLE_INVERT, 1, 0, 0, 1},         // from bflag 2: band 1 only
        {CMD_UPDATE_BAND2, 1, 0, 1, 1},
        {CMD_UPDATE_BAND1, 1, 0, 0, 1},
        {CMD_TOGGLE_INVERT, 1, 0, 0, 0},
    };
    for (const auto& c : steps) {
        command(c.code);
        EXPECT_EQ(st.d_bnd, c.d_bnd) << (int)c.code;
        EXPECT_EQ(st.dflag, c.dflag) << (int)c.code;
        EXPECT_EQ(st.bflag, c.bflag) << (int)c.code;
        EXPECT_EQ(st.invflag, c.invflag) << (int)c.code;
    }
}

struct ForceCase {
    uint8_t code;
    uint16_t osflag;
    uint16_t force, base1, base2, both;        // flags after the command
};

// The per-cycle flags each forced update sets, looked at before the cycle
// runs (interval raised so the command's own cycle start is the only one,
// and the phases it runs do not end it).
TEST_F(Commands, ForcedUpdateFlags)
{
    const ForceCase cases[] = {
        {CMD_FORCE_A, 0, 1, 1, 1, 1}, {CMD_FORCE_A, 1, 1, 1, 1, 1},
        {CMD_FORCE_B, 0, 1, 1, 1, 1}, {CMD_FORCE_B, 1, 1, 1, 1, 1},
        {CMD_FORCE_C, 0, 0, 1, 1, 1}, {CMD_FORCE_C, 1, 1, 1, 1, 1},
        {CMD_FORCE_D, 0, 0, 0, 1, 1}, {CMD_FORCE_D, 1, 1, 0, 1, 1},
        {CMD_FORCE_OS, 0, 0, 0, 0, 0}, {CMD_FORCE_OS, 1, 1, 0, 0, 0},
    };
    for (const ForceCase& c : cases) {
        state_reset();
        fake::install();
        st.uflag = 0;
        st.osflag = c.osflag;
        st.upd_phase = 5;                      // mid-cycle: phase 5 runs
        command(c.code);
        EXPECT_EQ(st.upd_phase, 6);
        EXPECT_EQ(st.forceflag, c.force) << (int)c.code;
        EXPECT_EQ(st.base1flag, c.base1) << (int)c.code;
        EXPECT_EQ(st.base2flag, c.base2) << (int)c.code;
        EXPECT_EQ(st.bothflag, c.both) << (int)c.code;
        EXPECT_TRUE(fake::serial().calls.empty());
    }
}

TEST_F(Commands, SetBaseFrequencyRestartsTheShownBand)
{
    rate(1.5e-6);
    st.d_bnd = 0;
    st.offset[0] = 300;
    st.doppler[0] = -40;
    st.lastdoppler[0] = -40;
    st.dop_delta[0] = -7;
    post_text("145000000", 10);
    st.upd_phase = 3;                          // keep the cycle off band 1
    sintrova_work();
    EXPECT_EQ(st.base_freq[0], 145000000u);
    EXPECT_EQ(st.freq[0], 145000000u - 217);   // 217.5 truncated
    EXPECT_EQ(st.old_freq[0], st.freq[0]);
    EXPECT_EQ(st.offset[0], 0);
    EXPECT_EQ(st.doppler[0], 0);
    EXPECT_EQ(st.lastdoppler[0], 0);
    EXPECT_EQ(st.dop_delta[0], -7);            // the estimator's slope stays
    EXPECT_EQ(st.base_freq[1], 435000000u);
}

// A base frequency for band 2: recomputed at once, or, when phase 0 runs
// in the same pass and computes band 2 anyway, by phase 0 alone; either
// way the pass ends with the frequency and old_freq of the new base and
// the raw shift (437 MHz at 1.5e-6: -655.5, truncated).
TEST_F(Commands, BaseFrequencyForBand2ComputedOnceOrAtOnce)
{
    struct Case { const char* what; uint16_t phase, ft; bool phase0_runs; };
    const Case cases[] = {
        {"between cycles: phase 0 follows", 0, 0, true},
        {"mid-cycle: recomputed at once", 3, 0, false},
        {"fast tracking set up: recomputed at once", 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_reset();
        fake::install();
        rate(1.5e-6);
        st.d_bnd = 1;
        st.upd_phase = c.phase;
        st.ft = c.ft;
        st.lastdoppler[1] = -30;
        post_text("437000000", 9);
        sintrova_work();
        EXPECT_EQ(st.base_freq[1], 437000000u);
        EXPECT_EQ(st.freq[1], 437000000u - 655);
        EXPECT_EQ(st.old_freq[1], 437000000u - 655);
        EXPECT_EQ(st.recompute_left, 0);
        if (c.phase0_runs) {
            EXPECT_EQ(st.upd_phase, 1);
            EXPECT_EQ(st.doppler[1], -655);       // phase 0's first use
            EXPECT_EQ(trx_freqs(), std::vector<uint32_t>{437000000u - 655});
        } else if (!c.ft) {
            EXPECT_EQ(st.doppler[1], 0);          // restarted, not yet computed
        }
    }
}

// The other commands that compute band 2 afresh, a resync and a cleared
// offset: when phase 0 follows in the same pass, by phase 0 alone, with the
// same frequency and old_freq as when computed at once (435 MHz at 1.5e-6:
// -652.5, truncated).
TEST_F(Commands, Band2ComputedAfreshOnceOrAtOnce)
{
    struct Case { const char* what; uint8_t code; uint16_t phase, ft; };
    const Case cases[] = {
        {"resync between cycles", CMD_RESYNC_BAND2, 0, 0},
        {"resync mid-cycle", CMD_RESYNC_BAND2, 3, 0},
        {"resync, fast tracking set up", CMD_RESYNC_BAND2, 0, 2},
        {"offset cleared between cycles", CMD_CLEAR_OFFSET, 0, 0},
        {"offset cleared mid-cycle", CMD_CLEAR_OFFSET, 3, 0},
        {"offset cleared, fast tracking set up", CMD_CLEAR_OFFSET, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_reset();
        fake::install();
        st.screen = far_addr(0xB800, 0);
        rate(1.5e-6);
        st.bflag = 1;
        st.upd_phase = c.phase;
        st.ft = c.ft;
        st.base_freq[1] = 435001000u;
        st.offset[1] = 1000;
        st.lastdoppler[1] = -600;
        command(c.code);
        const uint32_t base = c.code == CMD_CLEAR_OFFSET ? 435000000u : 435001000u;
        EXPECT_EQ(st.base_freq[1], base);
        EXPECT_EQ(st.offset[1], 0);
        EXPECT_EQ(st.freq[1], base - 652);
        EXPECT_EQ(st.old_freq[1], base - 652);
        EXPECT_EQ(st.recompute_left, 0);
        if (c.phase == 0 && !c.ft) {
            EXPECT_EQ(trx_freqs(), std::vector<uint32_t>{base - 652});
        }
    }
}

// Only the bytes the last text gave are read, never the rest of an older,
// longer one; a count of 0 posts the previous text again.
TEST_F(Commands, BaseFrequencyTextEndsAtItsCount)
{
    const auto text = [this](const std::string& t, uint8_t count) {
        post_text(t, count);
        sintrova_work();
        EXPECT_EQ(st.upd_command, 0);
        return st.base_freq[1];
    };
    EXPECT_EQ(text("+145900000", 10), 145900000u);
    EXPECT_EQ(text("435300000", 9), 435300000u) << "the older tenth byte is not read";
    command(CMD_UP_1000);
    ASSERT_EQ(st.base_freq[1], 435301000u);
    EXPECT_EQ(text("437000000", 0), 435300000u) << "nothing copied: the previous text again";
    EXPECT_EQ(st.offset[1], 0);
    EXPECT_EQ(text("4370000001", 4), 435300000u) << "4370 Hz is refused: the base stays";
    EXPECT_EQ(text("435000000123", 12), 435300000u) << "all 12 bytes: above 2^32 - 1";
    EXPECT_EQ(text("000435100000", 12), 435100000u) << "all 12 bytes are digits";
    EXPECT_EQ(text(" \t437000000", 12), 437000000u) << "white space first";
    EXPECT_EQ(text("2400100000xyz", 200), 2400100000u) << "at most the 12 bytes of bf_str";
}

// The shared table through the service interrupt: a refused text leaves the
// band as it was (offset and estimator included), and the command is still
// consumed and still starts a cycle.
TEST_F(Commands, BaseFrequencyTextsOfTheSharedTable)
{
    for (const BadFreq& f : bad_freqs) {
        SCOPED_TRACE(std::string(f.text) + ": " + f.why);
        SetUp();
        rate(1.5e-6);
        st.offset[1] = 100;
        st.base_freq[1] = 435000100u;
        st.lastdoppler[1] = -652;
        st.icount = 7;
        const drvstate before = st;
        post_text(f.text, (uint8_t)std::min<size_t>(std::strlen(f.text) + 1, 12));
        sintrova_work();
        EXPECT_EQ(st.base_freq[1], before.base_freq[1]);
        EXPECT_EQ(st.offset[1], 100);
        EXPECT_EQ(st.upd_command, 0);
        EXPECT_EQ(st.icount, st.interval);
        EXPECT_EQ(st.upd_phase, 1);            // phase 0 ran in the same pass
        EXPECT_EQ(trx_freqs(), std::vector<uint32_t>{435000100u - 652u});
    }
    for (const GoodFreq& f : good_freqs) {
        SCOPED_TRACE(f.text);
        SetUp();
        st.offset[1] = 100;
        post_text(f.text, (uint8_t)(std::strlen(f.text) + 1));
        sintrova_work();
        EXPECT_EQ(st.base_freq[1], f.hz);
        EXPECT_EQ(st.offset[1], 0);
    }
}

TEST_F(Commands, ResyncWithInvertingTransponder)
{
    rate(4.321e-6);
    st.itflag = 1;
    st.offset[0] = 50;
    st.lastdoppler[0] = -600;
    st.doppler[0] = -610;
    st.upd_phase = 2;
    command(CMD_RESYNC_BAND1);
    EXPECT_EQ(st.freq[0], 144000000u + 622);   // base minus a raw shift of -622
    EXPECT_EQ(st.offset[0], 0);
    EXPECT_EQ(st.lastdoppler[0], 0);
    EXPECT_EQ(st.doppler[0], 0);

    st.offset[1] = 20;
    st.lastdoppler[1] = -5;
    command(CMD_RESYNC_BAND2);
    EXPECT_EQ(st.freq[1], 435000000u - 1879);  // 1879.635 truncated
    EXPECT_EQ(st.old_freq[1], st.freq[1]);
    EXPECT_EQ(st.offset[1], 0);
    EXPECT_EQ(st.lastdoppler[1], 0);
}

// Tracking fast on a line that cannot keep up (the transmit ring has room
// for a few bytes now and then): every byte the rig gets belongs to a whole
// command, and it keeps getting frequencies.
TEST(WorkOnAFullLine, OnlyWholeCommandsReachTheRig)
{
    state_reset();
    fake::Serial& f = fake::install();
    st.screen = far_addr(0xB800, 0);
    st.interval = 0;
    st.bflag = 2;
    st.isTSRflag = 1;
    uint32_t seed = 12345;
    for (int pass = 0; pass < 20000; ++pass) {
        seed = seed * 1103515245u + 12345u;
        f.tx_room = (seed >> 16) % 9;   // 0 to 8 bytes leave between passes
        double r = 1e-6 * (pass % 97);
        std::memcpy(st.rr_in, &r, 8);
        ++st.tcount;
        ++st.icount;
        sintrova_work();
    }
    EXPECT_TRUE(f.garbage.empty()) << f.garbage.size() << " bad, first " << f.garbage[0];
    // Frequencies per band: band 2's turn comes one pass after band 1's,
    // while band 1's update is still on the line; the band owed its update
    // gets it once the line is free, so neither band starves.
    size_t freqs[2] = {0, 0};
    int dc = 0;
    for (const std::string& c : f.commands) {
        if (c == "DC0;" || c == "DC1;") dc = c[2] - '0';
        if (c[0] == 'F') ++freqs[dc];
    }
    EXPECT_GT(freqs[0] + freqs[1], 800u) << "of about 1,900 band updates";
    EXPECT_GT(freqs[0], 300u);
    EXPECT_GT(freqs[1], 300u);
}
