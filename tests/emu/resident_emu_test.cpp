// The resident driver's hooks in DOSBox, on the station bench: the
// interrupted program gets every register back, whichever hook ran the
// pass, and the driver's own stack stays where the installer left it.
#include <gtest/gtest.h>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

TEST(ResidentHooks, InterruptedProgramKeepsItsRegisters)
{
    Station s("regwatch");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE", "REGWATCH"}) s.tool(t);
    SKIP_IF_MISSING(s);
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
    // below: within the stack reserve, with room above the resident data
    // for a work pass and what may nest on it (about 500 bytes).
    const long top = elf_symbol(dos_bin_dir() + "/SINTROVA.elf", "__stack_top");
    const long end = elf_symbol(dos_bin_dir() + "/SINTROVA.elf", "__resident_end");
    EXPECT_LT((long)s.peeked_le("MYSTACK"), top);
    EXPECT_GT((long)s.peeked_le("MYSTACK"), end + 512);
    EXPECT_FALSE(s.overrun());
}

// The service handler itself, as a program calls it: the range rate leaves
// the caller's registers alone, and a base-frequency text longer than
// bf_str stops at its end.
TEST(ResidentService, RangeRateKeepsRegistersAndTextStopsAtItsField)
{
    Station s("service64");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.line("SEREXT");
    s.line("PARTNER");
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE INDOS 1");                 // no pass: what is stored stays
    s.peek("VEC0", "oldvec1C");
    s.step("RR", "PROBE RR 3EB92A737110E454");
    s.step("Z", "PROBE CALL 00");
    s.peek("RRIN", "rr_in");
    s.step("BF", "PROBE BF 200 123456789012345678901234");
    s.peek("BFSTR", "bf_str");
    s.peek("BFLEN", "bf_len");
    s.peek("VEC1", "oldvec1C");
    s.peek("CMD", "upd_command");
    s.line("PROBE INDOS 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    const std::string rr = s.out("RR"), z = s.out("Z");
    for (const char* name : {"BX", "CX", "SI", "DI", "ES"}) EXPECT_EQ(probe_reg(rr, name), probe_reg(z, name)) << name << "\n" << rr << z;
    EXPECT_EQ(probe_reg(rr, "AX"), 0x0300);
    EXPECT_EQ(s.peeked("RRIN"), (std::vector<uint8_t>{0x54, 0xE4, 0x10, 0x71, 0x73, 0x2A, 0xB9, 0x3E}));

    const std::vector<uint8_t> text = s.peeked("BFSTR");
    EXPECT_EQ(std::string(text.begin(), text.end()), "123456789012");
    EXPECT_EQ(s.peeked("BFLEN"), std::vector<uint8_t>{12}) << "the count as copied";
    EXPECT_EQ(s.peeked("VEC1"), s.peeked("VEC0")) << "the fields after bf_str are untouched";
    EXPECT_EQ(s.peeked("CMD"), std::vector<uint8_t>{0x19});
    const std::string bf = s.out("BF");
    EXPECT_EQ(probe_reg(bf, "CX"), 0);
    EXPECT_EQ(probe_reg(bf, "AX"), 0x19C8);
}

}  // namespace
