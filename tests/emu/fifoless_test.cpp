// The consequence of a long work pass: a program on COM2 with its UART's
// FIFO off (an 8250 or 16450, as on most 386-era boards) receives a steady
// stream while the driver tracks at /ui=18 with the display on and both
// bands updated, the partner delivering once a second. DOSBox at 2667
// cycles a millisecond stands for a 386SX at 16 MHz (6 clocks an
// instruction); its nullmodem line (rxdelay:0) overruns the receiver when a
// character is not read within about a character's time, as such a UART
// would. Every timer interrupt holds the receiver's interrupt back at the
// interrupt controller until it ends, so a pass longer than a character
// loses bytes: 1.04 ms at 9600 bit/s, 0.69 ms at 14,400, where a
// base-frequency text every 23 ticks puts its parse and a recompute into
// the pass of band 2's update now and then (the longest pass there is).
// Two minutes of tracking (2,184 ticks, about 115 band updates, more with
// the texts, each of which starts a cycle) with the PIT 8 times faster:
// the stream runs 15 seconds. make bench runs ten minutes.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "checks/passcost_run.h"

namespace {

struct Line {
    bool coprocessor;
    int speed, text_ticks;
};

class FifoLess : public ::testing::TestWithParam<Line> {};

TEST_P(FifoLess, ReceiverLosesNoByteWhileTheDriverTracks)
{
    passcost::FifoOptions o;
    o.coprocessor = GetParam().coprocessor;
    o.speed = GetParam().speed;
    o.text_ticks = GetParam().text_ticks;
    o.ticks = 2184;
    o.speedup = 8;
    const char* keep = std::getenv("SINTROVA_KEEP_SCENARIOS");
    o.keep = keep && std::strcmp(keep, "1") == 0;
    const auto r = passcost::run_fifoless(o);
    if (r.error.rfind("not built", 0) == 0) GTEST_SKIP() << r.error;
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.fifo_left) << "the UART kept a FIFO";
    EXPECT_GT(r.received, 10000u * (uint64_t)o.speed / 9600u) << "the stream did not arrive";
    EXPECT_GE(r.updates, 100) << "the driver did not track";
    EXPECT_EQ(r.lost, 0u);
    EXPECT_EQ(r.overruns, 0u);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, FifoLess,
                         ::testing::Values(Line{true, 9600, 0}, Line{false, 9600, 0}, Line{true, 14400, 23},
                                           Line{false, 14400, 23}),
                         [](const ::testing::TestParamInfo<Line>& i) {
                             const std::string path = i.param.coprocessor ? "Coprocessor" : "Software";
                             return i.param.text_ticks ? path + "_" + std::to_string(i.param.speed) + "_texts" : path;
                         });

}  // namespace
