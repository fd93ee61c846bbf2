// The serial-BIOS extension as shipped (SEREXT.COM) in DOSBox: the ports it
// finds or refuses, and the driver running over it at every speed of the
// driver's table, with the FIFO and without.
//
// DOSBox gives every UART a working 16550A FIFO and has no setting to take
// it away; the port without a FIFO is the extension's own /NOFIFO, which
// switches the chip's FIFO off (DOSBox then delivers one byte per receive
// interrupt, as an 8250 or 16450 would).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

// 1.5e-6 as the probe takes it: band 2 at 435 MHz is 652 Hz low, band 1 at
// 144 MHz 216 Hz.
const char* const RR_1_5E6 = "3EB92A737110E454";
const std::string BAND2 = "DC1;MD4;FA00434999348;";
const std::string BAND1 = "DC0;MD4;FA00143999784;";
const std::string START_UP = "IF;DC0;MD4;FN0;FA00144000000;DC1;MD4;FN0;FA00435000000;";

// Bits on the line per byte at the driver's default framing: start bit,
// 8 data bits, 2 stop bits.
const int BITS_PER_BYTE = 11;

}  // namespace

// Ports found, refused and described, on one machine whose COM3 is absent
// and whose COM1, COM2 and COM4 are unconnected UARTs. Every refusal comes
// with its message and status and leaves INT 14h and the line's vector as
// they were.
TEST(SerextProduct, PortsFoundRefusedAndDescribed)
{
    StationOptions o;
    o.serial = false;
    o.ports = {"serial1=dummy", "serial2=dummy", "serial3=disabled", "serial4=dummy"};
    Station s("sxports", o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SEREXT", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.line("PROBE VEC 14 > V14A.OUT");
    s.line("PROBE VEC 0D > V0DA.OUT");
    s.step("USAGE", "SEREXT /X");
    s.step("HELP", "SEREXT /?");
    s.step("BADIRQ", "SEREXT 2 /IRQ=8");
    s.step("NOUART", "SEREXT 3");
    s.step("NOIRQ", "SEREXT 2 /IRQ=5");   // COM2's UART raises IRQ 3
    s.line("PROBE VEC 14 > V14B.OUT");
    s.line("PROBE VEC 0D > V0DB.OUT");
    s.step("FIRST", "SEREXT");
    s.step("AGAIN", "SEREXT 1");
    s.step("CHIP", "SEREXT 4 /BASE=3F8");
    s.step("FOURTH", "SEREXT COM4 /NOFIFO");
    s.step("LINE", "SEREXT 2");            // IRQ 3, as COM4's
    s.step("THIRD", "SEREXT 3 /BASE=2F8 /IRQ=5");
    s.step("D1", "PROBE SER 1 0D");
    s.step("D3", "PROBE SER 3 0D");
    s.step("D4", "PROBE SER 4 0D");
    s.step("ROOM", "PROBE SER 1 0C");
    s.step("NOLOG", "PROBE SERLOG LOG.TXT");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(s.status("USAGE"), 1);
    EXPECT_EQ(dos_lines(s.out("USAGE")).at(0), "SEREXT: /X not understood");
    EXPECT_EQ(dos_lines(s.out("USAGE")).at(1), "usage: SEREXT [port] [/BASE=hhhh] [/IRQ=n] [/NOFIFO]");
    EXPECT_EQ(s.status("HELP"), 1);
    EXPECT_EQ(s.out("HELP"), s.out("USAGE").substr(s.out("USAGE").find("usage")));
    EXPECT_EQ(s.out("BADIRQ"), "SEREXT: /IRQ=8: interrupt line 3 to 7 or 9 to 15\r\n");
    EXPECT_EQ(s.status("BADIRQ"), 1);
    EXPECT_EQ(s.out("NOUART"), "SEREXT: no UART at 3E8h for COM3: check the port number or give /BASE=\r\n");
    EXPECT_EQ(s.status("NOUART"), 2);
    EXPECT_EQ(s.out("NOIRQ"), "SEREXT: no interrupt from COM2 on IRQ 5: give the card's line with /IRQ=\r\n");
    EXPECT_EQ(s.status("NOIRQ"), 5);
    EXPECT_EQ(s.file("V14B.OUT"), s.file("V14A.OUT"));
    EXPECT_EQ(s.file("V0DB.OUT"), s.file("V0DA.OUT"));

    EXPECT_EQ(s.out("FIRST"), "SEREXT: serving COM1 at 3F8h, IRQ 4 (16550A, FIFO used)\r\n");
    EXPECT_EQ(s.status("FIRST"), 0);
    EXPECT_EQ(s.out("AGAIN"), "SEREXT: COM1 is already served\r\n");
    EXPECT_EQ(s.status("AGAIN"), 3);
    EXPECT_EQ(s.out("CHIP"), "SEREXT: 3F8h is already served as COM1\r\n");
    EXPECT_EQ(s.status("CHIP"), 4);
    EXPECT_EQ(s.out("FOURTH"), "SEREXT: serving COM4 at 2E8h, IRQ 3 (16550A, FIFO not used)\r\n");
    EXPECT_EQ(s.out("LINE"), "SEREXT: IRQ 3 is already used for COM4: give this port another /IRQ=\r\n");
    EXPECT_EQ(s.status("LINE"), 4);
    // Port 3 on COM2's chip, its line moved to IRQ 5: DOSBox still raises
    // IRQ 3 for that chip, so no interrupt arrives.
    EXPECT_EQ(s.out("THIRD"), "SEREXT: no interrupt from COM3 on IRQ 5: give the card's line with /IRQ=\r\n");

    // Function 0Dh: base address, line, chip and FIFO (CH bit 7).
    EXPECT_EQ(probe_reg(s.out("D1"), "AX"), 0xAA55);
    EXPECT_EQ(probe_reg(s.out("D1"), "BX"), 0x3F8);
    EXPECT_EQ(probe_reg(s.out("D1"), "CX"), 0x8304);
    EXPECT_NE(probe_reg(s.out("D3"), "AX"), 0xAA55) << "COM3 is not served";
    EXPECT_EQ(probe_reg(s.out("D4"), "BX"), 0x2E8);
    EXPECT_EQ(probe_reg(s.out("D4"), "CX"), 0x0303);
    // Function 0Ch on an idle port: the whole ring free, nothing waiting.
    EXPECT_EQ(probe_reg(s.out("ROOM"), "AX"), 1023);
    EXPECT_EQ(probe_reg(s.out("ROOM"), "BX"), 0xAA55);
    EXPECT_EQ(probe_reg(s.out("ROOM"), "CX"), 0);
    // The shipped build keeps no call log.
    EXPECT_EQ(s.status("NOLOG"), 1);
}

namespace {

class SerextFifo : public testing::TestWithParam<bool> {};

}  // namespace

// Ten link tests in one block: the transceiver's ten answers (380 bytes)
// arrive back to back at 9600 bit/s and are all kept, with the FIFO and
// without it (one receive interrupt per byte). Then a block larger than
// the transmit ring: exactly what fitted is reported, and function 0Ch
// tells the room that the next block write takes.
TEST_P(SerextFifo, KeepsABurstAndCountsAFullRing)
{
    const bool fifo = GetParam();
    StationOptions o;
    o.settle_ticks = 0;
    Station s(fifo ? "sxburst" : "sxburstnf", o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SEREXT", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.step("INST", fifo ? "SEREXT" : "SEREXT /NOFIFO");
    s.line("PROBE SER 1 00 E3");   // 9600 bit/s, 8 data bits, 1 stop bit
    s.line("PROBE SWRITE 1 49463B 10");
    s.line("PROBE WAIT 12");
    s.step("BURST", "PROBE SREAD 1 1000");
    s.step("FULL", "PROBE SWRITE 1 3B 2000");
    s.step("ROOM", "PROBE SER 1 0C");
    s.step("MORE", "PROBE SWRITE 1 3B 2000");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_FALSE(s.overrun()) << "DOSBox logged a UART overrun";

    auto cmds = s.trx().commands();
    ASSERT_GE(cmds.size(), 10u);
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += trx_if_answer(TrxModel{});
    const auto burst = parse_hex_bytes(s.out("BURST").substr(8));
    EXPECT_EQ(s.out("BURST").substr(0, 8), "CX=017C ");
    EXPECT_EQ(std::string(burst.begin(), burst.end()), ten);

    EXPECT_EQ(probe_reg(s.out("FULL"), "CX"), 1023) << "a ring of 1024 holds 1023";
    const int room = probe_reg(s.out("ROOM"), "AX"), queued = probe_reg(s.out("ROOM"), "CX");
    EXPECT_EQ(probe_reg(s.out("ROOM"), "BX"), 0xAA55);
    EXPECT_LE(room + queued, 1023);
    EXPECT_GT(queued, 0);
    const int more = probe_reg(s.out("MORE"), "CX");
    EXPECT_GE(more, room) << "the room only grows while bytes leave";
    EXPECT_LE(more, 1023);
}

INSTANTIATE_TEST_SUITE_P(Fifo, SerextFifo, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "fifo" : "nofifo"; });

namespace {

struct SpeedCase {
    int speed;
    int code;   // bits 7-5 of the line parameter byte for that speed
    bool fifo;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.speed << (c.fifo ? "" : " /NOFIFO"); }

std::string case_name(const testing::TestParamInfo<SpeedCase>& i)
{
    return std::to_string(i.param.speed) + (i.param.fifo ? "" : "_nofifo");
}

class SerextSpeed : public testing::TestWithParam<SpeedCase> {};

// From the first byte of the first command to the last byte of the third:
// the three went out as one block, so the span is the block's length less
// one, in byte times. The emulator gathers the bytes it sends for up to a
// few milliseconds, which the slack covers.
void expect_rate(const std::vector<TrxCommand>& cmds, size_t first, int block_bytes, double byte_ms, const char* what)
{
    ASSERT_LT(first + 2, cmds.size()) << what;
    const double span = (double)(cmds[first + 2].ms - cmds[first].start_ms);
    const double want = (block_bytes - 1) * byte_ms;
    EXPECT_NEAR(span, want, 0.15 * want + 15) << what;
}

}  // namespace

// One speed of the driver's table over the extension. First the extension
// alone: the line set to that speed through function 00h, the link test's
// "IF;" out and the transceiver's 38-byte answer back whole, a block at the
// rate asked for. Then the driver installed at that speed tracking both
// bands: the start-up and every cycle reach the transceiver whole and in
// order, at that rate, and nothing overruns.
TEST_P(SerextSpeed, DriverTracksOverTheExtension)
{
    const SpeedCase c = GetParam();
    const double byte_ms = 1000.0 * BITS_PER_BYTE / c.speed;
    auto ticks = [&](int bytes) { return (int)std::ceil(bytes * byte_ms * 18.2 / 1000); };
    // A cycle's two bands (44 bytes) must leave within the cycle: 20 ticks
    // between the bands, /ui ticks after band 1.
    const int ui = std::max(18, ticks(44) + 10);
    StationOptions o;
    // The start-up (55 bytes) and two cycles leave before the run ends.
    o.settle_ticks = ticks(55 + 2 * 44) + 2 * (ui + 20) + 10;
    o.timeout_s = 150;
    Station s("sxspeed" + std::to_string(c.speed), o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.line(c.fifo ? "SEREXT" : "SEREXT /NOFIFO");
    s.line("PROBE SER 1 00 " + hex((uint32_t)(c.code << 5 | 0x07), 2));   // 8 data bits, 2 stop bits
    s.line("PROBE SWRITE 1 49463B");                                       // "IF;"
    s.line("PROBE WAIT " + std::to_string(ticks(3 + 38) + 5));
    s.step("ANSWER", "PROBE SREAD 1 64");
    s.line("PROBE SWRITE 1 " + hex_bytes(std::vector<uint8_t>(BAND2.begin(), BAND2.end())));
    s.line("PROBE WAIT " + std::to_string(ticks((int)BAND2.size()) + 5));
    s.line("PARTNER");
    s.step("INST", "SINTROVA /sp=" + std::to_string(c.speed) + " /ba=2 /ui=" + std::to_string(ui));
    s.line("PROBE RR " + std::string(RR_1_5E6));
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_FALSE(s.overrun()) << "DOSBox logged a UART overrun";

    auto cmds = s.trx().commands();
    ASSERT_GE(cmds.size(), 4u) << trx_joined(cmds);
    EXPECT_EQ(cmds[0].text, "IF;");
    const std::string answer = s.out("ANSWER");
    EXPECT_EQ(answer.substr(0, 13), "CX=0026 49 46") << "the whole answer, \"IF...\"";
    EXPECT_EQ(answer.substr(answer.size() - 4), "3B\r\n") << answer;
    expect_rate(cmds, 1, (int)BAND2.size(), byte_ms, "the extension's block");

    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");
    std::vector<TrxCommand> drv(cmds.begin() + 4, cmds.end());
    const std::string got = trx_joined(drv);
    ASSERT_GE(got.size(), START_UP.size() + 2 * (BAND2 + BAND1).size()) << got;
    EXPECT_EQ(got.substr(0, START_UP.size()), START_UP);
    for (size_t at = START_UP.size(); at + BAND2.size() <= got.size(); at += BAND2.size()) {
        const std::string& want = ((at - START_UP.size()) / BAND2.size()) % 2 ? BAND1 : BAND2;
        EXPECT_EQ(got.substr(at, want.size()), want) << "at " << at << " of " << got;
    }
    for (const auto& k : drv) EXPECT_TRUE(k.known) << k.text;
    // The driver's own band 2 block and frequency command, written back to
    // back in one pass.
    expect_rate(drv, 9, (int)BAND2.size(), byte_ms, "the driver's update");
}

INSTANTIATE_TEST_SUITE_P(Table, SerextSpeed,
                         testing::Values(SpeedCase{110, 0, true}, SpeedCase{150, 1, true}, SpeedCase{300, 2, true},
                                         SpeedCase{600, 3, true}, SpeedCase{1200, 4, true},
                                         SpeedCase{2400, 5, true}, SpeedCase{4800, 6, true},
                                         SpeedCase{9600, 7, true}, SpeedCase{9600, 7, false},
                                         SpeedCase{1200, 4, false}),
                         case_name);
