#include <gtest/gtest.h>
#include <cstddef>
#include "tests/support/state_reset.h"

// The defaults an operator gets with no options at all.
TEST(DriverState, DefaultsWithoutOptions)
{
    state_reset();
    EXPECT_EQ(st.base_freq[0], 144000000u);
    EXPECT_EQ(st.base_freq[1], 435000000u);
    EXPECT_EQ(st.freq[0], st.base_freq[0]);
    EXPECT_EQ(st.old_freq[1], st.base_freq[1]);
    EXPECT_EQ(st.d_bnd, 1);
    EXPECT_EQ(st.bflag, 1);
    EXPECT_EQ(st.uflag, 1);
    EXPECT_EQ(st.dflag, 0);
    EXPECT_EQ(st.interval, 400);
    EXPECT_EQ(st.attr, 0x4E00);
    EXPECT_STREQ(st.bnd_flag_ch, "MS&-");
    EXPECT_EQ(st.dop_ticks[0], 36);
    EXPECT_EQ(st.dop_ticks[1], 36);
    EXPECT_EQ(st.com.port, 1);
    EXPECT_EQ(st.com.speed, 4800);
    EXPECT_EQ(st.com.parity, 'N');
    EXPECT_EQ(st.com.databits, 8);
    EXPECT_EQ(st.com.stopbits, 2);
}

// com_params is a packed record: port, speed, parity, data bits, stop bits.
TEST(DriverState, SerialRecordIsPacked)
{
    EXPECT_EQ(sizeof(com_params), 8u);
    EXPECT_EQ(offsetof(com_params, speed), 1u);
    EXPECT_EQ(offsetof(com_params, stopbits), 7u);
}
