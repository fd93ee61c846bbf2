// The link start-up's timing on machines that are not the usual one: the
// millisecond pauses with the timer in either mode and at another rate, and
// the link test on a slow line.
#include <gtest/gtest.h>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

// ticks=N as PROBE PAUSE prints it, -1 when absent.
int ticks_of(const std::string& out)
{
    size_t at = out.find("ticks=");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

// A pause of 1,000 ms measured in timer ticks, which come at 1,193,182 Hz
// over the divisor whatever the mode: mode 3 is the BIOS default, mode 2
// the rate generator some BIOSes use, and a divisor of 1000h the faster
// timer of the bench's scenarios. It never comes out shorter, and at most a
// little longer.
TEST(LineTiming, PausesKeepTheirLengthInEitherTimerModeAndRate)
{
    StationOptions opt;
    opt.serial = false;
    Station s("pauses", opt);
    ScenarioCleanup cleanup{s.folder()};
    s.tool("PROBE");
    SKIP_IF_MISSING(s);
    struct Case { const char* name; const char* pit; double ticks; };
    const Case cases[] = {
        {"M3", "0 3", 1193182.0 / 65536},
        {"M2", "0 2", 1193182.0 / 65536},
        {"M3FAST", "1000 3", 1193182.0 / 4096},
        {"M2FAST", "1000 2", 1193182.0 / 4096},
    };
    for (const Case& c : cases) {
        s.line(std::string("PROBE PIT ") + c.pit);
        s.step(c.name, "PROBE PAUSE 1000");
    }
    s.line("PROBE PIT 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int t = ticks_of(s.out(c.name));
        EXPECT_GE(t, (int)(c.ticks * 0.97) - 1) << s.out(c.name);
        EXPECT_LE(t, (int)(c.ticks * 1.2) + 1) << s.out(c.name);
    }
}

// At 300 bit/s "IF;" alone takes 110 ms on the line: the installation
// waits long enough for the rig's answer, and goes on.
TEST(LineTiming, SlowLineLinkTestWaitsForTheAnswer)
{
    StationOptions opt;
    opt.settle_ticks = 60;   // the last commands need about 1.5 s to leave
    Station s("slowlink", opt);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.line("SEREXT");
    s.line("PARTNER");
    s.step("INST", "SINTROVA /sp=300");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.status("INST"), 0) << s.out("INST");
    auto cmds = s.trx().commands();
    ASSERT_GE(cmds.size(), 9u) << trx_joined(cmds);
    EXPECT_EQ(trx_joined(std::vector<TrxCommand>(cmds.begin(), cmds.begin() + 9)),
              "IF;DC0;MD4;FN0;FA00144000000;DC1;MD4;FN0;FA00435000000;");
}

}  // namespace
