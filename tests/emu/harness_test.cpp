// The bench harness itself, before any driver is involved: the layout the
// DOS build gives the driver state, output and status capture, the line to
// the transceiver simulator, and the hard timeout.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include "bench/host/harness.h"
#include "core/state.h"
#include "tests/emu/scenario_cleanup.h"

using namespace bench;

// The harness reads resident fields at the DOS build's offsets; the host
// build's offsetof must agree, or host-side reasoning about a PEEK is wrong.
TEST(Harness, DosAndHostLayoutsOfTheDriverStateAgree)
{
    Layout dos = dos_layout();
    Layout host = host_layout();
    ASSERT_FALSE(dos.empty()) << "layout object not readable";
    EXPECT_EQ(dos_sizeof_state(), host_sizeof_state());
    for (const auto& [name, f] : host) {
        ASSERT_TRUE(dos.count(name)) << name;
        EXPECT_EQ(dos[name].off, f.off) << name;
        EXPECT_EQ(dos[name].size, f.size) << name;
    }
}

// The field list must cover the whole record, or a field added to the
// driver state would escape the comparison above: the top-level fields,
// in offset order, follow each other with no more than alignment padding.
TEST(Harness, FieldListCoversTheDriverState)
{
    std::vector<std::pair<int, std::string>> order;
    Layout host = host_layout();
    for (const auto& [name, f] : host)
        if (name.rfind("com_", 0) != 0) order.push_back({f.off, name});   // com_*: inside com
    std::sort(order.begin(), order.end());
    int end = 0;
    for (const auto& [off, name] : order) {
        const FieldLayout& f = host[name];
        int expected = (end + f.align - 1) / f.align * f.align;
        EXPECT_EQ(off, expected) << "a field not in the list lies before " << name;
        end = off + f.size;
    }
    EXPECT_LT(host_sizeof_state() - end, (int)alignof(drvstate)) << "a field not in the list lies at the end";
}

TEST(Harness, OutputStatusAndSerialLineInOneRun)
{
    Station s("harness");
    ScenarioCleanup cleanup{s.folder()};
    s.tool("HELLO");
    s.tool("TXLINE");
    ASSERT_EQ(s.missing(), "");
    s.step("HELLO", "HELLO a");
    s.step("TX", "TXLINE DC1;MD4;IF;");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.out("HELLO"), "argc=1\r\n[a]\r\n4294967295 -652 C7\r\n");
    EXPECT_EQ(s.status("HELLO"), 3);
    EXPECT_EQ(s.status("NEVER"), -1);
    EXPECT_EQ(trx_joined(s.trx().commands()), "DC1;MD4;IF;");
    EXPECT_EQ(s.trx().band(1).mode, 4);
    // The 38-byte answer came back over the line (a polling reader may
    // lose some of it to overruns, but not all).
    EXPECT_EQ(s.status("TX"), 0) << s.out("TX");
    EXPECT_EQ(s.out("TX").rfind("sent 11 answered ", 0), 0u) << s.out("TX");
}

TEST(Harness, HardTimeoutEndsAHungMachine)
{
    StationOptions o;
    o.timeout_s = 3;
    o.serial = false;
    Station s("timeout", o);
    ScenarioCleanup cleanup{s.folder()};
    s.line("pause");   // no keyboard: waits for ever
    auto t0 = std::chrono::steady_clock::now();
    auto r = s.go();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(r.timed_out);
    EXPECT_LT(secs, 10.0);
}
