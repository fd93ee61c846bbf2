// The resident driver's hooks in DOSBox, on the station bench: the
// interrupted program gets every register back, whichever hook ran the
// pass, and the driver's own stack stays where the installer left it.
#include <gtest/gtest.h>
#include "bench/host/harness.h"

using namespace bench;

namespace {

TEST(ResidentHooks, InterruptedProgramKeepsItsRegisters)
{
    Station s("regwatch");
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE", "REGWATCH"}) s.tool(t);
    if (!s.missing().empty()) GTEST_SKIP() << "not built: " << s.missing();
    s.line("SEREXT");
    s.line("PARTNER");
    s.step("BEFORE", "REGWATCH 2");          // the tool itself, no driver yet
    s.step("INST", "SINTROVA /ui=1");        // a cycle phase on every pass
    s.line("PROBE CALL 1C");                 // wakes the driver, display on
    s.step("TICK", "REGWATCH 36");           // passes from the timer hook
    s.peek("TC1", "tcount");
    s.line("PROBE INDOS 1");                 // ticks now leave requests...
    s.line("PROBE CALL 1F");                 // (a command only a pass takes)
    s.step("IDLE", "REGWATCH 36 IDLE");      // ...which INT 28h serves
    s.peek("CMD", "upd_command");
    s.peek("BFLAG", "bflag");
    s.line("PROBE INDOS 0");
    s.peek("TC2", "tcount");
    s.peek("BUSY", "busyflag");
    s.peek("MYSTACK", "mystack");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    EXPECT_EQ(s.out("BEFORE"), "changed: none\r\n");
    EXPECT_EQ(s.out("TICK"), "changed: none\r\n");
    EXPECT_EQ(s.status("TICK"), 0);
    EXPECT_EQ(s.out("IDLE"), "changed: none\r\n");
    EXPECT_EQ(s.status("IDLE"), 0);
    // The ticks went through the driver, and no pass was left open.
    EXPECT_GE(s.peeked_le("TC1"), 36u);
    EXPECT_GE(s.peeked_le("TC2"), s.peeked_le("TC1") + 36u);
    EXPECT_EQ(s.peeked_le("BUSY"), 0u);
    // With DOS busy only the idle hook could run the pass that took it.
    EXPECT_EQ(s.peeked_le("CMD"), 0u);
    EXPECT_EQ(s.peeked_le("BFLAG"), 2u);
    // The installer's stack pointer, as the build's report bounds it from
    // below: within the stack reserve, above the resident data.
    const long top = elf_symbol(dos_bin_dir() + "/SINTROVA.elf", "__stack_top");
    const long end = elf_symbol(dos_bin_dir() + "/SINTROVA.elf", "__resident_end");
    EXPECT_LT((long)s.peeked_le("MYSTACK"), top);
    EXPECT_GT((long)s.peeked_le("MYSTACK"), end + 1024);
    EXPECT_FALSE(s.overrun());
}

}  // namespace
