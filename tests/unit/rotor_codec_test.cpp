// The rotor's command texts and answers, from literal protocol strings.
#include <gtest/gtest.h>
#include <string>
#include "rotor/codec.h"

namespace {

struct PointCase {
    uint8_t proto;
    int16_t az, el;
    const char* text;
};

TEST(RotorCodec, PointTexts)
{
    const PointCase cases[] = {
        {ROT_GS232, 1234, 456, "W123 046\r"},   // half a degree and more rounds up
        {ROT_GS232, 1234, 454, "W123 045\r"},
        {ROT_GS232, 0, 0, "W000 000\r"},
        {ROT_GS232, 4500, 1800, "W450 180\r"},
        {ROT_GS232, 3595, 5, "W360 001\r"},
        {ROT_GS232, 4600, 2000, "W450 180\r"},  // clamped to what the command can carry
        {ROT_GS232, -30, -12, "W000 000\r"},
        {ROT_EASYCOMM, 1234, 456, "AZ123.4 EL45.6\n"},
        {ROT_EASYCOMM, 0, 0, "AZ0.0 EL0.0\n"},
        {ROT_EASYCOMM, 4500, 1800, "AZ450.0 EL180.0\n"},
        {ROT_EASYCOMM, 95, 1005, "AZ9.5 EL100.5\n"},
    };
    for (const PointCase& c : cases) {
        char buf[ROT_TEXT_MAX];
        uint16_t n = rot_point_text(c.proto, c.az, c.el, buf);
        EXPECT_EQ(std::string(buf, n), c.text) << c.az << " " << c.el;
    }
}

TEST(RotorCodec, StopAndQueryTexts)
{
    char buf[ROT_TEXT_MAX];
    EXPECT_EQ(std::string(buf, rot_stop_text(ROT_GS232, buf)), "S\r");
    EXPECT_EQ(std::string(buf, rot_query_text(ROT_GS232, buf)), "C2\r");
    EXPECT_EQ(std::string(buf, rot_stop_text(ROT_EASYCOMM, buf)), "SA SE\n");
    EXPECT_EQ(std::string(buf, rot_query_text(ROT_EASYCOMM, buf)), "AZ EL\n");
}

struct ParseCase {
    uint8_t proto;
    const char* line;
    int ok;
    int16_t az, el;
};

TEST(RotorCodec, PositionAnswersReadStrictly)
{
    const ParseCase cases[] = {
        {ROT_GS232, "AZ=123  EL=045", 1, 1230, 450},
        {ROT_GS232, "AZ=450  EL=180", 1, 4500, 1800},
        {ROT_GS232, "AZ=000  EL=000", 1, 0, 0},
        {ROT_GS232, "AZ=123 EL=045", 0, 0, 0},     // one blank
        {ROT_GS232, "AZ=12  EL=045", 0, 0, 0},     // two digits
        {ROT_GS232, "AZ=451  EL=000", 0, 0, 0},    // beyond any range
        {ROT_GS232, "AZ=123  EL=045x", 0, 0, 0},
        {ROT_GS232, "AZ=123  EL=04", 0, 0, 0},     // cut
        {ROT_GS232, "+0123+0045", 0, 0, 0},        // the older interface's answer
        {ROT_GS232, "?>", 0, 0, 0},
        {ROT_EASYCOMM, "AZ123.4 EL45.6", 1, 1234, 456},
        {ROT_EASYCOMM, "AZ0.0 EL-2.5", 1, 0, -25},
        {ROT_EASYCOMM, "AZ450.0 EL180.0", 1, 4500, 1800},
        {ROT_EASYCOMM, "AZ123 EL45", 0, 0, 0},     // no decimal
        {ROT_EASYCOMM, "AZ123.45 EL45.6", 0, 0, 0},
        {ROT_EASYCOMM, "AZ1234.0 EL0.0", 0, 0, 0},
        {ROT_EASYCOMM, "EL45.6 AZ123.4", 0, 0, 0},
        {ROT_EASYCOMM, "AZ123.4  EL45.6", 0, 0, 0},
        {ROT_EASYCOMM, "AZ123.4", 0, 0, 0},
        {ROT_EASYCOMM, "AZ123.4 EL45.6 ", 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        int16_t az = -1, el = -1;
        std::string line = c.line;
        ASSERT_EQ(rot_parse_position(c.proto, line.data(), (uint16_t)line.size(), &az, &el), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(az, c.az) << c.line;
            EXPECT_EQ(el, c.el) << c.line;
        } else {
            EXPECT_EQ(az, -1) << c.line;   // left as they were
        }
    }
}

std::vector<std::string> lines_of(const std::string& bytes)
{
    rot_lines l;
    rot_lines_reset(&l);
    std::vector<std::string> out;
    for (char c : bytes) {
        uint16_t n = rot_lines_put(&l, c);
        if (n) out.push_back(std::string(l.buf, n));
    }
    return out;
}

TEST(RotorCodec, AnswerLines)
{
    // GS-232 answers every command with a CR: empty lines are skipped.
    EXPECT_EQ(lines_of("\r\rAZ=123  EL=045\r\n\r"), (std::vector<std::string>{"AZ=123  EL=045"}));
    EXPECT_EQ(lines_of("AZ1.0 EL2.0\nAZ3.0 EL4.0\n"), (std::vector<std::string>{"AZ1.0 EL2.0", "AZ3.0 EL4.0"}));
    // A line longer than kept is dropped whole, and the next one is read.
    std::string noise(ROT_LINE_MAX + 5, 'x');
    EXPECT_EQ(lines_of(noise + "\r\nAZ=001  EL=002\r"), (std::vector<std::string>{"AZ=001  EL=002"}));
    // Exactly as long as kept is still a line.
    std::string full(ROT_LINE_MAX, 'y');
    EXPECT_EQ(lines_of(full + "\n"), (std::vector<std::string>{full}));
    // No line end yet: nothing.
    EXPECT_TRUE(lines_of("AZ=123  EL=045").empty());
}

}  // namespace
