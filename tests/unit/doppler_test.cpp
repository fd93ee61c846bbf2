#include <gtest/gtest.h>
#include <cstring>
#include "core/doppler.h"
#include "core/state.h"
#include "tests/support/state_reset.h"

namespace {

void set_rate(double r)
{
    std::memcpy(st.rr_in, &r, 8);
}

struct Step {
    uint32_t tcount;
    int16_t raw;
    int32_t doppler;
    int16_t mark, delta, ticks;
    uint32_t tick_mark;
};

// Base 435 MHz: a raw shift of -n Hz comes from a rate of (n + 0.5) / 435e6.
double rate_for(int16_t raw) { return -(raw - 0.5) / 435e6; }

TEST(Calc, WorkedExampleBand2StepByStep)
{
    state_reset();
    const Step steps[] = {
        {120, -100, -100, -100, 0, 36, 0},
        {220, -140, -140, -140, -40, 220, 220},
        {320, -140, -158, -140, -40, 220, 220},
        {420, -140, -176, -140, -40, 220, 220},
        {520, -230, -230, -230, -90, 300, 520},
        {620, -230, -260, -230, -90, 300, 520},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tcount);
        st.tcount = s.tcount;
        set_rate(rate_for(s.raw));
        calc(BAND2);
        EXPECT_EQ(st.dop_hz, s.raw);
        EXPECT_EQ(st.doppler[1], s.doppler);
        EXPECT_EQ(st.freq[1], 435000000u + (uint32_t)s.doppler);
        EXPECT_EQ(st.dop_mark[1], s.mark);
        EXPECT_EQ(st.dop_delta[1], s.delta);
        EXPECT_EQ(st.dop_ticks[1], s.ticks);
        EXPECT_EQ(st.tick_mark[1], s.tick_mark);
    }
}

}  // namespace
