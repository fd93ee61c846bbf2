// The range-rate delivery of the service interrupt where the emulator is
// kind and a station is not: the partner delivering from its timer hook
// while a foreground program makes its own delivery, the Doppler
// computation copying the range rate while a delivery comes, and a caller's
// value at the very end of its segment. SVCRACE.COM links the driver's own
// handler and computation; the partner delivers at every tick of a timer
// made 16 times faster, so thousands of deliveries meet each loop.
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

// The partner's schedule: a value every tick, two values taking turns
// (SVCRACE knows both), as long as the partner's table goes.
void write_alternating_schedule(const std::string& path)
{
    const uint8_t a[8] = {0x54, 0xE4, 0x10, 0x71, 0x73, 0x2A, 0xB9, 0x3E};
    const uint8_t b[8] = {0xF1, 0x68, 0xE3, 0x88, 0xB5, 0xF8, 0x04, 0x3F};
    const uint16_t period = 1, count = 4000;
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)&period, 2);
    f.write((const char*)&count, 2);
    for (int i = 0; i < count; ++i) f.write((const char*)(i % 2 ? b : a), 8);
}

TEST(ServiceRace, DeliveriesNeverMixAndNeverCrossTheSegmentEnd)
{
    StationOptions opt;
    opt.serial = false;
    Station s("svcrace", opt);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SVCRACE", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    write_alternating_schedule(s.folder() + "/ALT.SCH");
    s.line("PARTNER ALT.SCH");
    s.line("PROBE PIT 1000");
    s.step("NEST", "SVCRACE NEST 60000");
    s.step("TEAR", "SVCRACE TEAR 30000");
    s.line("PROBE PIT 0");
    s.step("EDGE", "SVCRACE EDGE");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    // A delivery from the partner's hook nested in the foreground's own
    // call: the foreground still gets every register back.
    EXPECT_EQ(s.out("NEST"), "NEST bad=0 of=60000\r\n");
    // The computation's copy of the range rate is always one delivery whole.
    EXPECT_EQ(s.out("TEAR"), "TEAR bad=0 of=30000\r\n");
    // DS:DX at FFF9h, FFFBh, FFFDh and FFFFh: the bytes wrap at the
    // segment end, as a caller reading them byte by byte sees them.
    EXPECT_EQ(s.out("EDGE"), "EDGE bad=0 of=4\r\n");
}

}  // namespace
