// The work pass's tuning arithmetic at its extremes, with the pass compiled
// under the undefined-behaviour sanitizer (an overflow aborts the test).
#include <gtest/gtest.h>
#include <stdint.h>
#include "core/commands.h"
#include "core/state.h"
#include "core/work.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

namespace {

void command(uint8_t code)
{
    st.upd_command = code;
    sintrova_work();
}

// The offset wraps as base_freq does, so clearing it still gives back the
// base frequency from before the steps, however far the steps went.
TEST(TuningOffset, WrapsAtTheEndsOfItsRangeAndStillClears)
{
    struct Case { uint8_t code; int32_t before; int32_t after; } cases[] = {
        {CMD_UP_10, INT32_MAX - 5, INT32_MIN + 4},
        {CMD_UP_1000, INT32_MAX, INT32_MIN + 999},
        {CMD_DOWN_1000, INT32_MIN + 5, INT32_MAX - 994},
        {CMD_DOWN_10, INT32_MIN, INT32_MAX - 9},
    };
    for (const Case& c : cases) {
        for (uint16_t inv : {0, 1}) {
            SCOPED_TRACE(testing::Message() << int(c.code) << " " << c.before << " inv " << inv);
            state_reset();
            fake::install();
            st.screen = far_addr(0xB800, 0);
            st.uflag = 0;
            st.bflag = 2;
            st.invflag = inv;
            st.d_bnd = BAND2;
            // The shown band moves by the step; band 1 the other way with invflag.
            st.offset[1] = c.before;
            st.offset[0] = inv ? (int32_t)(0u - (uint32_t)c.before) : c.before;
            st.base_freq[1] = 435000000u + (uint32_t)st.offset[1];
            st.base_freq[0] = 144000000u + (uint32_t)st.offset[0];
            command(c.code);
            EXPECT_EQ(st.offset[1], c.after);
            EXPECT_EQ(st.offset[0], inv ? (int32_t)(0u - (uint32_t)c.after) : c.after);
            command(CMD_CLEAR_OFFSET);
            EXPECT_EQ(st.offset[0], 0);
            EXPECT_EQ(st.offset[1], 0);
            EXPECT_EQ(st.base_freq[0], 144000000u);
            EXPECT_EQ(st.base_freq[1], 435000000u);
        }
    }
}

}  // namespace
