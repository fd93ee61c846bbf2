#include <gtest/gtest.h>
#include <cstring>
#include "core/state.h"
#include "core/trx.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

using fake::write;

class Trx : public ::testing::Test {
protected:
    void SetUp() override { state_reset(); fake::install(); }
};

// The worked examples, byte for byte, each block in one write.
TEST_F(Trx, WorkedExamples)
{
    st.freq[0] = 145000000;
    st.vfo[1] = 1;
    st.base_freq[1] = 437000000;
    fake::expect({
        write("\x44\x43\x30\x3B\x4D\x44\x34\x3B"),
        write("\x46\x41\x30\x30\x31\x34\x35\x30\x30\x30\x30\x30\x30\x3B"),
        write("\x44\x43\x31\x3B\x4D\x44\x34\x3B"),
        write("\x46\x42\x30\x30\x34\x33\x37\x30\x30\x30\x30\x30\x30\x3B"),
    });
    update(0, 0);
    update(1, 1);
    fake::verify();
}

TEST_F(Trx, ChosenFrequencyLessIFOffset)
{
    st.freq[1] = 434999348;
    st.base_freq[1] = 435000000;
    st.IF_offset[1] = 290000000;       // 145 MHz IF
    st.mode[1] = 7;
    fake::expect({
        write("DC1;MD7;"), write("FA00144999348;"),
        write("DC1;MD7;"), write("FA00145000000;"),
    });
    update(1, 0);
    update(1, 0x8000);                 // any nonzero use_base
    fake::verify();
}

// A mode without a command: the band selection goes alone, no filler byte.
TEST_F(Trx, ModeWithoutCommandSendsBandSelectionOnly)
{
    for (int16_t m : {0, 5, 6, 8, -1, 44}) {
        fake::install();
        st.mode[0] = m;
        fake::expect({write("DC0;"), write("FA00144000000;")});
        update(0, 0);
        fake::verify();
    }
    for (int16_t m : {1, 2, 3, 4, 7}) {
        fake::install();
        st.mode[0] = m;
        update(0, 0);
        EXPECT_EQ(fake::serial().calls[0].written, std::string("DC0;MD") + (char)('0' + m) + ";");
    }
}

TEST_F(Trx, NoVfoNoFrequencyCommand)
{
    for (int16_t v : {2, -1, 256}) {
        fake::install();
        st.vfo[1] = v;
        fake::expect({write("DC1;MD4;")});
        update(1, 0);
        fake::verify();
    }
}

// Frequencies outside nine digits still give a whole 14-byte command with
// the right value: eleven zero-padded digits after FA/FB.
TEST_F(Trx, FrequencyFieldWidths)
{
    const struct { uint32_t hz; const char* cmd; } cases[] = {
        {100000000, "FA00100000000;"},
        {999999999, "FA00999999999;"},
        {99999999, "FA00099999999;"},
        {7050000, "FA00007050000;"},
        {0, "FA00000000000;"},
        {1000000000, "FA01000000000;"},
        {4294967295u, "FA04294967295;"},
    };
    for (auto c : cases) {
        char buf[16];
        std::memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(conv_freq(buf, c.hz, 0), 14);
        EXPECT_STREQ(buf, c.cmd);
        EXPECT_EQ(buf[15], 'Z');       // nothing beyond the terminator
    }
}

// A chosen frequency below the IF offset wraps to ten digits; the rig is
// sent that value whole, never a truncated or uninitialised field.
TEST_F(Trx, WrappedFrequencyIsSentWhole)
{
    st.freq[0] = 100;
    st.IF_offset[0] = 200;
    fake::expect({write("DC0;MD4;"), write("FA04294967196;")});
    update(0, 0);
    fake::verify();
}

TEST_F(Trx, ConvFreqWithoutVfoBuildsNothing)
{
    st.vfo[0] = 3;
    char buf[15] = "untouched";
    EXPECT_EQ(conv_freq(buf, 145000000, 0), 0);
    EXPECT_STREQ(buf, "untouched");
}

TEST_F(Trx, WritesGoToTheConfiguredPort)
{
    st.com.port = 3;
    fake::expect({write("DC1;MD4;", 3), write("FA00435000000;", 3)});
    update(1, 0);
    fake::verify();
}
