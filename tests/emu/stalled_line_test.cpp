// The rig stops reading for a while and then goes on, with both bands
// updated on a line that carries fewer updates than fall due: after it goes
// on, both bands get their frequencies again, in about equal shares.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"
#include "tools/soak_check.h"

using namespace bench;

namespace {

// The serial extension's transmitter is stopped by masking the port's
// interrupt line (COM1: IRQ 4): its transmit ring fills, as it does when a
// rig stops reading, and empties again once the line is unmasked. With the
// timer 16 times faster, /ui=0 makes 44 bytes due every 21 ticks, about 610
// bytes a second, where 2400 bit/s carry about 220: the ring is full within
// a few seconds and stays full.
TEST(StalledLine, BothBandsGetFrequenciesAfterTheRigGoesOn)
{
    StationOptions opt;
    opt.timeout_s = 120;
    Station s("stalled", opt);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    const uint16_t speedup = 16;
    auto seconds = [&](double sec) { return std::to_string((int)(sec * pit_ticks_per_s(speedup))); };
    s.line("SEREXT");
    s.line("PARTNER");
    s.step("INST", "SINTROVA /ba=2 /sp=2400 /ui=0");
    s.line("PROBE RR 3EB92A737110E454");   // a range rate, 1.5e-6: tracking starts
    s.line("PROBE PIT " + hex(pit_divisor(speedup)));
    s.line("PROBE WAIT " + seconds(5));
    s.line("PROBE MASK 4 1");
    s.line("PROBE WAIT " + seconds(6));
    s.line("PROBE MASK 4 0");
    s.line("PROBE WAIT " + seconds(16));
    s.line("PROBE PIT 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    const std::vector<uint32_t> bases[2] = {{144000000u}, {435000000u}};
    std::vector<soak::freq_sent> sends;
    auto cmds = s.trx().commands();
    soak::command_counts c = soak::check_commands(cmds, bases, 65536, &sends);
    EXPECT_EQ(c.malformed, 0u) << (c.examples.empty() ? "" : c.examples[0]);
    ASSERT_GE(sends.size(), 2u);

    // The stall is the longest silence on the line; count what came after.
    size_t resumed = 1;
    for (size_t i = 2; i < sends.size(); ++i)
        if (sends[i].ms - sends[i - 1].ms > sends[resumed].ms - sends[resumed - 1].ms) resumed = i;
    const int64_t silence = sends[resumed].ms - sends[resumed - 1].ms;
    EXPECT_GT(silence, 3000) << "no stall seen on the line";
    size_t after[2] = {0, 0};
    for (size_t i = resumed; i < sends.size(); ++i) ++after[sends[i].band];
    const size_t total = after[0] + after[1];
    EXPECT_GE(total, 60u) << "band 1 " << after[0] << ", band 2 " << after[1];
    for (int b = 0; b < 2; ++b)
        EXPECT_GE(3 * after[b], total) << "band " << b + 1 << " got " << after[b] << " of " << total
                                       << " frequencies after a silence of " << silence << " ms";
    EXPECT_FALSE(s.overrun());
}

}  // namespace
