#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/state.h"
#include "platform/host/pc.h"
#include "resident/setupcom.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

using fake::init;
using fake::option;
using fake::present;
using fake::read;
using fake::write;

class Setupcom : public ::testing::Test {
protected:
    void SetUp() override { state_reset(); fake::install(); }
    // Runs the start-up; the exit status, or -1 when it returned.
    int run()
    {
        try {
            setupcom();
        } catch (const pc::Exit& e) {
            EXPECT_FALSE(e.resident);
            return e.status;
        }
        return -1;
    }
    const std::string answer = "IF00435000000     000000000040000000000;";
};

TEST_F(Setupcom, DefaultSequenceWithPauses)
{
    fake::expect({
        present(), option(1), option(4), init(0xC7),
        write("IF;"), read(answer.substr(0, 38)),
        write("DC0;"), write("MD4;"), write("FN0;"), write("FA00144000000;"),
        write("DC1;"), write("MD4;"), write("FN0;"), write("FA00435000000;"),
    });
    EXPECT_EQ(run(), -1);
    fake::verify();
    EXPECT_EQ(pc::s.pauses, (std::vector<uint16_t>{300, 50, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(pc::s.paused_ms, 700u);
    EXPECT_EQ(fake::serial().calls[5].read_room, 38u);
    EXPECT_EQ(pc::s.out, "");
    EXPECT_EQ(pc::s.con, "");
}

// The wait for the link test's answer covers what "IF;" and the first bytes
// of the answer need on the line: 300 ms from 1200 bit/s up, longer below.
TEST_F(Setupcom, LinkTestWaitFollowsTheLineSpeed)
{
    const struct { int32_t speed; uint16_t wait; } cases[] = {
        {9600, 300}, {4800, 300}, {2400, 300}, {1200, 300},
        {600, 600}, {300, 1200}, {150, 2400}, {110, 3272},
        {100, 3272}, {-32768, 3272},   // unlisted: the line runs at 110
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.speed);
        SetUp();
        st.com.speed = c.speed;
        EXPECT_EQ(run(), -1);
        ASSERT_FALSE(pc::s.pauses.empty());
        EXPECT_EQ(pc::s.pauses[0], c.wait);
    }
}

// Each write lies between the pauses as the rig needs them: the answer is
// read only after the 300 ms pause, every later step is followed by 50 ms.
TEST_F(Setupcom, PausesFallBetweenTheSteps)
{
    std::vector<std::string> order;
    auto service = pc::s.int14;
    pc::s.int14 = [&](Regs& r) {
        service(r);
        const fake::Call& c = fake::serial().calls.back();
        order.push_back(c.written.empty() ? "fn" + std::to_string(c.in.ax >> 8) : c.written);
    };
    pc::s.on_pause = [&](uint16_t ms) { order.push_back(std::to_string(ms)); };
    EXPECT_EQ(run(), -1);
    const std::vector<std::string> want = {
        "fn4", "fn9", "fn9", "fn0", "IF;", "300", "fn11", "50",
        "DC0;", "50", "MD4;", "50", "FN0;", "50", "FA00144000000;", "50",
        "DC1;", "50", "MD4;", "50", "FN0;", "50", "FA00435000000;",
    };
    EXPECT_EQ(order, want);
}

TEST_F(Setupcom, NoMBBIOS)
{
    st.com.port = 2;
    fake::expect({present(2, 0x0000)});
    EXPECT_EQ(run(), 1);
    fake::verify();
    EXPECT_EQ(pc::s.con, "MBBIOS not loaded for com port 2\n");
    EXPECT_EQ(pc::s.out, "");
    EXPECT_TRUE(pc::s.pauses.empty());
}

TEST_F(Setupcom, SilentRig)
{
    fake::serial().answers = false;
    fake::expect({present(), option(1), option(4), init(0xC7), write("IF;"), read("")});
    EXPECT_EQ(run(), 1);
    fake::verify();
    EXPECT_EQ(pc::s.out, "Serial-port link not active.  Sintrova installation halted.\n");
    EXPECT_EQ(pc::s.con, "");
    EXPECT_EQ(pc::s.pauses, (std::vector<uint16_t>{300}));
}

// A long answer: 38 bytes are read, the rest stays, the start-up goes on.
TEST_F(Setupcom, LongAnswerIsReadUpTo38Bytes)
{
    fake::serial().answer_len = 60;
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(fake::serial().calls[5].out.cx, 38);
    EXPECT_EQ(fake::serial().rx.size(), 22u);
    EXPECT_EQ(fake::serial().band[1].fa, 435000000u);
}

TEST_F(Setupcom, OddModesVfosAndFrequencies)
{
    st.mode[0] = 5;
    st.vfo[0] = 2;
    st.vfo[1] = 1;
    st.mode[1] = 7;
    st.freq[1] = 1296000000;            // ten digits: still whole
    st.IF_offset[1] = 100000000;        // not subtracted at start-up
    st.com = {3, 9600, 'e', 7, 1};
    fake::expect({
        present(3), option(1, 3), option(4, 3), init(0xFA, 3),
        write("IF;", 3), read("IF;", 3),
        write("DC0;", 3),
        write("DC1;", 3), write("MD7;", 3), write("FN1;", 3), write("FB01296000000;", 3),
    });
    EXPECT_EQ(run(), -1);
    fake::verify();
    // Every pause is taken, sent or not.
    EXPECT_EQ(pc::s.pauses.size(), 9u);
}

// The second band's frequency command is built afresh: nothing of the
// first band's survives into it, whatever the lengths.
TEST_F(Setupcom, SecondFrequencyCommandIsWhole)
{
    st.freq[0] = 1240000000;
    st.freq[1] = 50000000;
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(fake::serial().band[0].last_freq_cmd, "FA01240000000;");
    EXPECT_EQ(fake::serial().band[1].last_freq_cmd, "FA00050000000;");
    EXPECT_TRUE(fake::serial().garbage.empty());
}
