/*
 * Drives the Doppler arithmetic through the global state `st` and checks what it leaves there. A
 * test resets `st`, writes a range rate as raw bytes into `rr_in`, sets the tick count and calls
 * `calc`, or `calc_doppler` for the raw shift alone. `calc` adds an extrapolation to that shift
 * and stores base plus result in `freq`. Later tests call the software and coprocessor products
 * directly and hold them against a table and a 128-bit reference. State survives from call to
 * call, so anything seeded by hand must come after the reset.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "core/doppler.h"
#include "core/softmul.h"
#include "core/state.h"
#include "core/fpushift.h"
#include "platform/host/pc.h"
#include "platform/vectors.h"
#include "core/context.h"
#include "tests/dos/doppler_cases.h"
#include "tests/support/state_reset.h"

namespace {

void set_rate(double r) { std::memcpy(st.rr_in, &r, 8); }

// Base 435 MHz: the rate whose product lies half a hertz beyond `raw`.
double rate_for(int16_t raw) { return -(raw + (raw < 0 ? -0.5 : 0.5)) / 435e6; }

// `tcount` and `raw` are fed in; the other fields are what `st` must hold after `calc`. Rows
// depend on the ones before them, so their order matters.
struct Step {
    uint32_t tcount;
    int16_t raw;
    int32_t doppler;
    int16_t mark, delta, ticks;
    uint32_t tick_mark;
};

// At tick 220 the raw shift moves from -100 to -140, giving delta -40 over 220 ticks. At tick 320
// it has not moved, so the slope carries on: -40 * 100 / 220 truncates to -18, hence -158. At tick
// 520 the change is -90 over 520 - 220 = 300 ticks, and 100 ticks later that adds -30, hence -260.
TEST(Calc, WorkedExampleBand2StepByStep)
{
    const Step steps[] = {
        {120, -100, -100, -100, 0, 36, 0},
        {220, -140, -140, -140, -40, 220, 220},
        {320, -140, -158, -140, -40, 220, 220},
        {420, -140, -176, -140, -40, 220, 220},
        {520, -230, -230, -230, -90, 300, 520},
        {620, -230, -260, -230, -90, 300, 520},   // one step past the table
    };
    for (uint8_t coproc : {0, 1}) {
        // Reset once per path, not per row: the rows build up the slope together.
        state_reset();
        st.numcoflag = coproc;
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "coproc " << int(coproc) << " tcount " << s.tcount);
            st.tcount = s.tcount;
            set_rate(rate_for(s.raw));
            calc(BAND2);
            EXPECT_EQ(st.dop_hz, s.raw);
            EXPECT_EQ(st.doppler[1], s.doppler);
            // The cast turns a negative shift into its 32-bit complement, so the unsigned addition
            // subtracts it.
            EXPECT_EQ(st.freq[1], 435000000u + (uint32_t)s.doppler);
            EXPECT_EQ(st.dop_mark[1], s.mark);
            EXPECT_EQ(st.dop_delta[1], s.delta);
            EXPECT_EQ(st.dop_ticks[1], s.ticks);
            EXPECT_EQ(st.tick_mark[1], s.tick_mark);
        }
    }
}

TEST(Calc, ZeroRateLeavesBothBandsOnTheirBase)
{
    state_reset();
    st.tcount = 500;
    calc(BAND1);
    calc(BAND2);
    EXPECT_EQ(st.freq[0], 144000000u);
    EXPECT_EQ(st.freq[1], 435000000u);
    EXPECT_EQ(st.doppler[0], 0);
    EXPECT_EQ(st.doppler[1], 0);
}

// A positive rate lowers the frequency: 144 MHz * 4.321e-6 = 622.2, cut to 622. With `itflag` set
// the sign turns for band 1, while band 2 keeps its -652 either way.
TEST(Calc, InvertingTransponderFlipsBand1Only)
{
    struct { uint16_t band; double rate; uint16_t itflag; uint32_t freq; } cases[] = {
        {BAND1, 4.321e-6, 0, 144000000u - 622},
        {BAND1, 4.321e-6, 1, 144000000u + 622},
        {BAND1, -4.321e-6, 0, 144000000u + 622},
        {BAND1, -4.321e-6, 1, 144000000u - 622},
        {BAND2, 1.5e-6, 0, 435000000u - 652},
        {BAND2, 1.5e-6, 1, 435000000u - 652},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " " << c.rate << " " << c.itflag);
        state_reset();
        st.itflag = c.itflag;
        set_rate(c.rate);
        calc(c.band);
        EXPECT_EQ(st.freq[c.band], c.freq);
    }
}

// With a previous shift of 0 there is nothing to measure a change from, so the new shift becomes
// the mark while the old delta, ticks and tick mark stay and still extrapolate: 760 - 340 = 420
// ticks elapsed.
TEST(Calc, ZeroRawShiftMakesTheNextComputationAFirstUse)
{
    state_reset();
    st.dop_delta[1] = 20;
    st.dop_ticks[1] = 420;
    st.tick_mark[1] = 340;
    st.lastdoppler[1] = 0;              // the previous raw shift was 0
    st.tcount = 760;
    set_rate(rate_for(30));
    calc(BAND2);
    EXPECT_EQ(st.dop_mark[1], 30);
    EXPECT_EQ(st.tick_mark[1], 340u);   // no change recorded
    EXPECT_EQ(st.doppler[1], 50);       // 30 + 20 * 420 / 420
    EXPECT_EQ(st.freq[1], 435000050u);
}

// The slope is carried on for at most twice the span it was measured over,
// counted from the last computation that found a new range rate; new
// values that leave the raw shift where it was (the flat top of a pass's
// Doppler curve) keep the extrapolation going as before.
TEST(Calc, ExtrapolationBoundCountsFromTheLastNewRangeRate)
{
    struct Case {
        const char* what;
        uint32_t tcount;
        bool new_rate;
        int32_t doppler;
    } cases[] = {
        {"the same value, at twice the span", 1200, false, -140 + -40 * 200 / 100},
        {"the same value, one tick later", 1201, false, -140},
        {"the same value, long after", 90000, false, -140},
        {"a new value with the same shift, later", 1201, true, -140 + -40 * 201 / 100},
        {"a new value with the same shift, long after", 5000, true, -140 - 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_reset();
        st.tcount = 1000;
        set_rate(rate_for(-140));
        // This has to run before the tick count moves on, because the bound is counted from here:
        // a span of 100 ticks allows 200, so tick 1200 still extrapolates and 1201 falls back to
        // -140.
        calc_doppler(BAND2);            // the range rate is seen at tick 1000
        st.lastdoppler[1] = st.dop_mark[1] = -140;
        st.dop_delta[1] = -40;
        st.dop_ticks[1] = 100;
        st.tick_mark[1] = 1000;
        st.tcount = c.tcount;
        // The factor changes the bits of the rate but not the shift: the product stays near 140.5
        // and still truncates to 140.
        if (c.new_rate) set_rate(rate_for(-140) * (1 + 1e-9));
        calc(BAND2);
        EXPECT_EQ(st.dop_hz, -140);
        EXPECT_EQ(st.doppler[1], c.doppler);
        EXPECT_EQ(st.freq[1], 435000000u + (uint32_t)c.doppler);
    }
}

// 100 - 32768 is below zero, so the sum wraps to 4294934628.
TEST(Calc, FrequencyWrapsModulo32Bits)
{
    state_reset();
    st.base_freq[1] = 100;
    set_rate(1000.0);                   // saturates at -32768
    calc(BAND2);
    EXPECT_EQ(st.freq[1], (uint32_t)(100 - 32768));
}

// The estimator's values beyond the widths: each held to the nearest value
// its field can take, a zero tick count adds nothing.
TEST(Calc, EstimatorWidths)
{
    // The fields up to `raw` are set before the call, the rest are expected after it. For example,
    // 900 - 1000 gives -100 elapsed ticks, so a delta of 40 over 100 runs backwards to -90. A gap
    // of 65536 ticks has low 16 bits of zero, yet must be stored as 32767.
    struct Case {
        const char* what;
        int16_t last, mark, delta, ticks;
        uint32_t tick_mark, tcount;
        int16_t raw;
        int32_t doppler;
        int16_t diff, new_delta, new_ticks;
    } cases[] = {
        {"zero ticks: no extrapolation", -100, -100, 50, 0, 10, 20, -100, -100, 0, 50, 0},
        {"increment held to 16 bits", -100, -100, 32767, 1, 0, 5, -100, -100 + 32767, 0, 32767, 1},
        {"negative increment held", 100, 100, -32768, 1, 0, 5, 100, 100 - 32768, 0, -32768, 1},
        {"product beyond 32 bits held", 100, 100, -32768, 36, 0, 0x7FFFFFFF, 100,
         100 + (-0x7FFFFFFF / 36 < -32768 ? -32768 : -0x7FFFFFFF / 36), 0, -32768, 36},
        {"product beyond 32 bits, big divisor", 100, 100, 32767, 32767, 0, 0x7FFFFFFF, 100,
         100 + 32767, 0, 32767, 32767},
        {"elapsed taken as signed", -50, -50, 40, 100, 1000, 900, -50, -50 - 40, 0, 40, 100},
        {"ticks between changes held to 32767", -100, -100, 0, 36, 0, 40000, -200, -200, -100, -100, 32767},
        {"ticks a multiple of 65536 held too", -100, -100, 0, 36, 0, 65536, -200, -200, -100, -100, 32767},
        {"change held to 16 bits", -32768, -32768, 0, 36, 0, 100, 32767, 32767, 32767, 32767, 100},
        {"negative change held", 32767, 32767, 0, 36, 0, 100, -32768, -32768, -32768, -32768, 100},
        {"two changes in one tick", -100, -100, 0, 36, 50, 50, -200, -200, -100, -100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_reset();
        st.lastdoppler[1] = c.last;
        st.dop_mark[1] = c.mark;
        st.dop_delta[1] = c.delta;
        st.dop_ticks[1] = c.ticks;
        st.tick_mark[1] = c.tick_mark;
        st.tcount = c.tcount;
        st.base_freq[1] = 32768;         // raw comes from the rate exactly
        // Dividing by a power of two is exact in a double, so no half hertz margin is needed and
        // both 16-bit limits can be reached. The rate is also new to the reset state, which keeps
        // the extrapolation bound from cutting off the long gaps.
        set_rate(-(double)c.raw / 32768.0);
        calc(BAND2);
        EXPECT_EQ(st.dop_hz, c.raw);
        EXPECT_EQ(st.doppler[1], c.doppler);
        EXPECT_EQ(st.dop_diff[1], c.diff);
        EXPECT_EQ(st.dop_delta[1], c.new_delta);
        EXPECT_EQ(st.dop_ticks[1], c.new_ticks);
    }
}

TEST(CalcDoppler, RateBeingWrittenIsNotUsed)
{
    state_reset();
    set_rate(1.5e-6);
    EXPECT_EQ(calc_doppler(BAND2), -652);
    set_rate(3.0e-6);
    st.rr_flag = 1;                      // the service interrupt is mid-copy
    // While the flag is set the copy from `rr_in` is skipped and the last complete rate is used
    // again, so the shift stays at -652 until the flag clears.
    EXPECT_EQ(calc_doppler(BAND2), -652);
    double used;
    std::memcpy(&used, st.range_rate, 8);
    EXPECT_EQ(used, 1.5e-6);
    st.rr_flag = 0;
    EXPECT_EQ(calc_doppler(BAND2), -1305);
}

TEST(CalcDoppler, CoprocessorPathTakesTheSaveRestoreBracket)
{
    state_reset();
    st.numcoflag = 1;
    set_rate(4.321e-6);
    EXPECT_EQ(calc_doppler(BAND1), -622);
    EXPECT_EQ(st.dop_hz, -622);
    // Comparing the whole log checks the order too, and that nothing else was logged.
    EXPECT_EQ(pc::s.fpu_log, (std::vector<std::string>{"save", "restore"}));
    EXPECT_EQ(pc::s.irq_disables, 1u);   // the copy of rr_in only: the vectors were not touched

    state_reset();
    st.numcoflag = 0;
    set_rate(4.321e-6);
    EXPECT_EQ(calc_doppler(BAND1), -622);
    EXPECT_TRUE(pc::s.fpu_log.empty());
}

// Every edge case on both paths and through calc_doppler on each.
TEST(DopplerShift, EdgeTableOnBothPaths)
{
    for (const dopcase& c : dop_edges) {
        SCOPED_TRACE(testing::Message() << c.hz << " " << std::hex << c.hi << " " << c.lo);
        uint8_t rate[8];
        rate_bytes(c.hi, c.lo, rate);
        // Both products are checked directly first, so a failure here can be told from one in
        // `calc_doppler`.
        EXPECT_EQ(soft_shift(c.hz, rate), c.shift);
        EXPECT_EQ(fpu_shift(c.hz, rate), c.shift);
        for (uint8_t coproc : {0, 1}) {
            state_reset();
            st.numcoflag = coproc;
            st.base_freq[0] = c.hz;
            std::memcpy(st.rr_in, rate, 8);
            EXPECT_EQ(calc_doppler(BAND1), c.shift);
        }
    }
}

// An independent exact product in 128-bit arithmetic.
int16_t reference_shift(uint32_t hz, uint32_t hi, uint32_t lo)
{
    uint32_t exp = hi >> 20 & 0x7FF;
    bool neg = hi >> 31;
    // An infinite rate saturates against its sign; a NaN, or infinity times zero hertz, gives 0.
    if (exp == 0x7FF) return ((hi & 0xFFFFF) | lo) || hz == 0 ? 0 : neg ? 32767 : -32768;
    // Zero and subnormal rates are far too small to reach one hertz with a 32-bit frequency.
    if (exp == 0) return 0;
    // The implicit leading one is put back, making a 53-bit mantissa; times 32 bits of hertz it
    // needs at most 85 bits.
    unsigned __int128 m = ((uint64_t)(hi & 0xFFFFF) | 0x100000) << 32 | lo;
    unsigned __int128 p = m * hz;
    // The rate equals m * 2^(exp - 1075), so shifting right by this count leaves whole hertz. For
    // 1.5e-6, exp is 1003 and the shift 72.
    int sh = 1075 - (int)exp;
    // Shifting by 128 or more is undefined, hence the explicit zero. At 0 or below, a nonzero
    // product is at least 2^52, so any value past the limits will do.
    unsigned __int128 whole = sh >= 128 ? 0 : sh <= 0 ? (p ? (unsigned __int128)1 << 20 : 0) : p >> sh;
    // The cap lies above both 16-bit limits, so narrowing cannot change which one applies.
    uint32_t mag = whole > 40000 ? 40000 : (uint32_t)whole;
    if (neg) return mag >= 32767 ? 32767 : (int16_t)mag;
    return mag >= 32768 ? -32768 : (int16_t)-(int32_t)mag;
}

TEST(DopplerShift, PathsAgreeWithAnExactReferenceOnRandomCases)
{
    dop_prng g;
    int in_range = 0;
    for (int i = 0; i < 5000; ++i) {
        uint32_t hz, hi, lo;
        dop_random(g, &hz, &hi, &lo);
        uint8_t rate[8];
        rate_bytes(hi, lo, rate);
        int16_t want = reference_shift(hz, hi, lo);
        SCOPED_TRACE(testing::Message() << hz << " " << std::hex << hi << " " << lo);
        ASSERT_EQ(soft_shift(hz, rate), want);
        ASSERT_EQ(fpu_shift(hz, rate), want);
        // Counts the results that are neither zero nor saturated, since those alone would prove
        // little about the arithmetic.
        in_range += want > -32768 && want < 32767 && want != 0;
    }
    EXPECT_GT(in_range, 1000);           // the spread reaches the interesting part
}

// `frac` holds the fraction in units of 2^-32, so 0.75 comes out as 0xC0000000. 1.5e-6 has no
// exact double, hence the tolerance in the first check.
TEST(DopplerShift, FractionBitsFollowTheWholePart)
{
    // 435e6 * 1.5e-6 = 652.5 up to the rounding of the rate.
    uint8_t rate[8];
    double r = 1.5e-6;
    std::memcpy(rate, &r, 8);
    uint32_t whole, frac;
    ASSERT_TRUE(soft_product(435000000u, rate, &whole, &frac));
    EXPECT_EQ(whole, 652u);
    EXPECT_NEAR(frac / 4294967296.0, 0.5, 1e-6);
    r = 0.25;                            // 3 * 0.25 = 0.75 exactly
    std::memcpy(rate, &r, 8);
    ASSERT_TRUE(soft_product(3, rate, &whole, &frac));
    EXPECT_EQ(whole, 0u);
    EXPECT_EQ(frac, 0xC0000000u);
}

}  // namespace
