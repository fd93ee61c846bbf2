/*
 * Checks the text block display() writes into simulated video memory, and the helpers justr() and
 * fmtfreq() that align and group digits. The fixture resets the state, selects the colour screen
 * and turns the display on. The display cases then set fields of `st`, call display() with a band
 * index and read cells back. Tests for stray writes fill the screen first and compare it with that
 * copy afterwards.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/display.h"
#include "core/state.h"
#include "platform/host/pc.h"
#include "tests/support/state_reset.h"

class Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_reset();
        st.screen = far_addr(0xB800, 0);
        st.dflag = 1;
    }
    // Twelve cells from column 60, just enough for ten digits and two dots.
    std::string field(uint16_t row) { return pc::screen_text(row, 60, 12); }
    // Every cell of the screen but the block's must stay as it was.
    void expect_only_block_written(const std::vector<uint8_t>& before)
    {
        for (uint16_t row = 0; row < 25; ++row)
            for (uint16_t col = 0; col < 80; ++col) {
                // Columns 59 and 72 are gaps between the parts of the block and count as outside
                // it.
                bool block = (row == 4 && (col == 58 || (col >= 60 && col <= 71))) ||
                             ((row == 5 || row == 6) && col >= 60 && col <= 71) ||
                             (row == 7 && ((col >= 60 && col <= 71) || (col >= 73 && col <= 75)));
                // A cell is two bytes, character then attribute: row 4, column 58 lies at offset
                // (4 * 80 + 58) * 2 = 756.
                uint32_t at = 0xB8000 + (row * 80 + col) * 2;
                if (!block) {
                    ASSERT_EQ(pc::mem[at], before[at - 0xB8000]) << row << "," << col;
                    ASSERT_EQ(pc::mem[at + 1], before[at + 1 - 0xB8000]) << row << "," << col;
                }
            }
        // Nothing beyond the first page either.
        for (uint32_t i = 4000; i < 8000; ++i) ASSERT_EQ(pc::mem[0xB8000 + i], before[i]);
    }
    std::vector<uint8_t> fill_screen()
    {
        // Neither '#' nor attribute 17h occurs in the block these tests expect, so a stray write
        // of either byte shows up.
        for (uint32_t i = 0; i < 8000; i += 2) { pc::mem[0xB8000 + i] = '#'; pc::mem[0xB8000 + i + 1] = 0x17; }
        return std::vector<uint8_t>(pc::mem + 0xB8000, pc::mem + 0xB8000 + 8000);
    }
};

TEST_F(Display, OffWritesNothing)
{
    auto before = fill_screen();
    st.dflag = 0;
    st.offset[1] = -150;
    display(1);
    display(0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::mem + 0xB8000));
}

TEST_F(Display, BandTwoBlock)
{
    auto before = fill_screen();
    st.offset[1] = -150;
    st.doppler[1] = -652;
    // This is 435,000,000 - 652. The offset of -150 is not part of it, as display() shows the
    // stored frequency and does not work it out.
    st.freq[1] = 434999348;
    display(1);
    EXPECT_EQ(pc::screen_text(4, 58, 1), "S");
    EXPECT_EQ(field(4), "    .  -.150");
    EXPECT_EQ(field(5), " 435.000.000");
    EXPECT_EQ(field(6), "    .  -.652");
    EXPECT_EQ(field(7), " 434.999.348");
    EXPECT_EQ(pc::screen_text(7, 73, 3), "US-");
    // Attribute on every cell written; the gaps keep theirs.
    for (uint16_t c = 60; c <= 71; ++c) EXPECT_EQ(pc::screen_cell(5, c) & 0xFF00, 0x4E00);
    EXPECT_EQ(pc::screen_cell(4, 58), 0x4E00 + 'S');
    EXPECT_EQ(pc::screen_cell(4, 59), 0x1700 + '#');
    EXPECT_EQ(pc::screen_cell(7, 72), 0x1700 + '#');
    expect_only_block_written(before);
}

struct FieldCase {
    int32_t offset;
    const char* shown;
};

TEST_F(Display, OffsetFieldFormat)
{
    // The dots keep fixed columns whatever the size, so -10 appears as ".-10". Of the text, ten
    // characters fit beside the two dots: -999999999 just fits, while -1000000000 has eleven.
    const FieldCase cases[] = {
        {0, "    .   .  0"},
        {-150, "    .  -.150"},
        {150, "    .   .150"},
        {-10, "    .   .-10"},
        {1234567, "   1.234.567"},
        {-999999999, "-999.999.999"},
        {2147483647, "2147.483.647"},
        // Beyond ten characters the sign would be lost: shown as the bound.
        {-1000000000, "-999.999.999"},
        {INT32_MIN, "-999.999.999"},
    };
    for (const FieldCase& c : cases) {
        st.offset[0] = c.offset;
        display(0);
        EXPECT_EQ(field(4), c.shown) << c.offset;
        EXPECT_EQ(pc::screen_text(4, 58, 1), "M");
    }
}

TEST_F(Display, FrequencyFields)
{
    st.base_freq[0] = 4294967295u;       // ten digits fill all twelve cells
    // Zero here while the base is at its maximum shows that rows 5 and 7 are filled independently.
    st.freq[0] = 0;
    display(0);
    EXPECT_EQ(field(5), "4294.967.295");
    EXPECT_EQ(field(7), "    .   .  0");
    st.base_freq[0] = 7050000;
    display(0);
    EXPECT_EQ(field(5), "   7.050.000");
}

// The shift field covers the signed 16-bit range; beyond it, the bound.
TEST_F(Display, ShiftField)
{
    // The `offset` member carries the shift in this test.
    const FieldCase cases[] = {
        {-345, "    .  -.345"}, {345, "    .   .345"}, {0, "    .   .  0"},
        {-32768, "    .-32.768"}, {32767, "    . 32.767"},
        {32768, "    . 32.767"}, {-40000, "    .-32.768"},
        {INT32_MAX, "    . 32.767"}, {INT32_MIN, "    .-32.768"},
    };
    for (const FieldCase& c : cases) {
        st.doppler[0] = c.offset;
        display(0);
        EXPECT_EQ(field(6), c.shown) << c.offset;
    }
}

TEST_F(Display, StatusLetters)
{
    const struct { uint16_t uflag, osflag; int16_t bflag; uint16_t invflag, itflag; const char* shown; } cases[] = {
        {1, 0, 1, 0, 0, "US-"}, {0, 1, 0, 0, 0, "OM-"}, {0, 0, 2, 1, 0, "-&I"},
        {0, 0, 3, 0, 1, "--I"}, {1, 1, 2, 1, 1, "U&I"},
        // bflag beyond the four letters selects neither band.
        {1, 0, 4, 0, 0, "U--"}, {1, 0, -1, 0, 0, "U--"}, {1, 0, 0x7FFF, 0, 0, "U--"},
    };
    for (auto c : cases) {
        st.uflag = c.uflag;
        st.osflag = c.osflag;
        st.bflag = c.bflag;
        st.invflag = c.invflag;
        st.itflag = c.itflag;
        display(1);
        EXPECT_EQ(pc::screen_text(7, 73, 3), c.shown);
    }
}

TEST_F(Display, MonochromeScreenAndAttribute)
{
    // Only the segment in `st.screen` moves the block to monochrome memory; rows and columns stay
    // the same.
    st.screen = far_addr(0xB000, 0);
    st.attr = 0x0700;
    display(1);
    EXPECT_EQ(pc::screen_cell(4, 58, 0xB000), 0x0700 + 'S');
    // Column 61, because the field " 435.000.000" starts with a blank at column 60.
    EXPECT_EQ(pc::screen_cell(5, 61, 0xB000), 0x0700 + '4');
    EXPECT_EQ(pc::screen_cell(4, 58), 0u);   // colour memory untouched
}

TEST(Justr, PadsAndKeepsTheLowEnd)
{
    const struct { const char* text; uint16_t width; char fill; const char* want; } cases[] = {
        {"-150", 12, ' ', "        -150"},
        {"", 5, '*', "*****"},
        {"abcdef", 6, ' ', "abcdef"},
        // Longer than the width: the last `width` characters, terminated there.
        {"12345678901234", 12, ' ', "345678901234"},
    };
    for (const auto& c : cases) {
        // Sixteen bytes hold the longest case, 14 characters and the terminator. justr() works in
        // place, so padding also needs room for `width` characters and the terminator.
        char t[16];
        std::strcpy(t, c.text);
        justr(t, c.width, c.fill);
        EXPECT_STREQ(t, c.want);
    }
}

TEST(Fmtfreq, RegroupsNinePositions)
{
    // The first two characters are dropped and the next ten are split 4-3-3 by two dots, so the
    // length stays the same. Here " 1" goes and "2345", "678" and "90A" remain.
    char t[16] = " 1234567890A";
    fmtfreq(t);
    EXPECT_STREQ(t, "2345.678.90A");
    // Text after the twelfth position, "xyz" here, stays where it was.
    char u[16] = "   435000000xyz";
    fmtfreq(u);
    EXPECT_STREQ(u, " 435.000.000xyz");
}
