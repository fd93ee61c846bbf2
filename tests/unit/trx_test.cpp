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

// Band 1 at its corrected frequency on VFO A, band 2 at its base frequency
// on VFO B, both in mode 4: band selection and mode, then the frequency,
// byte for byte, each block in one write.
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

// A frequency that is zero, or that wrapped past 0 or 2^32 on its way
// (shift, IF offset), never reaches the rig: the band and mode still go.
TEST_F(Trx, NoFrequencyCommandForAZeroOrWrappedFrequency)
{
    struct Case { const char* what; uint32_t base, freq; int32_t if_offset; uint32_t fi; uint16_t use_base; };
    const Case cases[] = {
        {"chosen frequency below the IF offset", 435000000, 100, 200, 0, 0},
        {"chosen frequency equal to the IF offset", 435000000, 290000000, 290000000, 145000000, 0},
        {"shift below 0", 100, (uint32_t)(100 - 32768), 0, 0, 0},
        {"shift past 2^32", 4294967200u, 104, 0, 0, 0},
        {"base frequency 0", 0, 0, 0, 0, 1},
        {"base frequency below a negative IF offset's wrap", 4294967000u, 4294967000u, -500, 0, 1},
        // The highest IF, and a shift that takes what is sent past 2^32.
        {"the shift past 2^32 above an IF", 145000000, 145065537, (int32_t)(145000000u - 4294901759u), 4294901759u,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::install();
        st.base_freq[0] = c.base;
        st.freq[0] = c.freq;
        st.IF_offset[0] = c.if_offset;
        st.IF[0] = c.fi;
        fake::expect({write("DC0;MD4;")});
        update(0, c.use_base);
        fake::verify();
    }
}

// A 2.4 GHz band with a 144 MHz IF: the offset does not fit 31 bits, and
// the rig is still sent the IF plus the shift.
TEST_F(Trx, LargeIFOffsetStillSendsTheIF)
{
    st.base_freq[1] = 2400000000u;
    st.freq[1] = 2400000000u - 5000u;
    st.IF[1] = 144000000;
    st.IF_offset[1] = (int32_t)(2400000000u - 144000000u);
    fake::expect({write("DC1;MD4;"), write("FA00143995000;")});
    update(1, 0);
    fake::verify();
}

// The transmit ring takes part of a block: the rest goes out before
// anything new, an update meanwhile is dropped, and the rig sees only whole
// commands, the band's newest frequency among them.
TEST_F(Trx, FullTransmitRingNeverCutsACommand)
{
    fake::Serial& f = fake::install();
    f.tx_room = 5;
    update(1, 0);                      // takes "DC1;M", keeps "D4;" and the frequency
    EXPECT_EQ(st.tx_len, 3 + 14);
    update(0, 0);                      // the line is still busy: dropped
    EXPECT_EQ(f.wire, "DC1;M");
    f.tx_room = 3 + 14 + 8 + 6;
    EXPECT_TRUE(trx_flush());
    st.freq[1] = 435000123;
    update(1, 0);                      // the frequency block is cut after 6
    EXPECT_EQ(st.tx_len, 8);
    EXPECT_FALSE(trx_flush());         // nothing taken while the ring is full
    f.tx_room = 100;
    EXPECT_TRUE(trx_flush());
    EXPECT_EQ(st.tx_len, 0);
    st.freq[1] = 435000456;
    update(1, 0);
    EXPECT_EQ(f.wire, "DC1;MD4;FA00435000000;DC1;MD4;FA00435000123;DC1;MD4;FA00435000456;");
    fake::verify();
}

TEST_F(Trx, AnExtensionThatTakesEverythingKeepsNothing)
{
    fake::Serial& f = fake::install();
    update(1, 0);
    update(0, 0);
    EXPECT_EQ(st.tx_len, 0);
    EXPECT_EQ(f.wire, "DC1;MD4;FA00435000000;DC0;MD4;FA00144000000;");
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
