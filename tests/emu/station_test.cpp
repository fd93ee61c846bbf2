// SINTROVA.COM on the station bench in DOSBox: the serial-BIOS extension,
// the partner and the probe inside, the transceiver simulator outside.
// Each test is one DOSBox run; checks that share a set-up share a run.
// Everything asserted is what the user, the transceiver or another
// program sees: bytes on the line, messages, statuses, screen cells and
// the resident copy's fields as a program reads them through its segment.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <filesystem>
#include <thread>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"
#include "tests/support/freq_texts.h"
#include "bench/host/process.h"

using namespace bench;

namespace {

// Range rates as the probe takes them (IEEE double, most significant byte
// first): 1.5e-6 and 3e-6.
const char* const RR_1_5E6 = "3EB92A737110E454";
const char* const RR_3E6 = "3EC92A737110E454";

const char* const START_UP = "IF;DC0;MD4;FN0;FA00144000000;DC1;MD4;FN0;FA00435000000;";

// A station with the driver, the serial extension, the partner and the
// probe copied in; the serial extension (as shipped, or the bench's build
// with the call log, SXLOG) and the partner are loaded first when asked.
void equip(Station& s, bool serext = true, bool partner = true, const char* ext = "SEREXT")
{
    for (const char* t : {"SINTROVA", ext, "PARTNER", "PROBE"}) s.tool(t);
    if (serext) s.line(ext);
    if (partner) s.line("PARTNER");
}

// The commands the transceiver got after the start-up dialogue.
std::vector<TrxCommand> after_start_up(const std::vector<TrxCommand>& all)
{
    return all.size() > 9 ? std::vector<TrxCommand>(all.begin() + 9, all.end()) : std::vector<TrxCommand>{};
}

bool screen_has(const Screen& sc, const std::string& text)
{
    if (!sc.valid()) return false;
    for (int r = 0; r < 25; r++)
        if (sc.row(r).find(text) != std::string::npos) return true;
    return false;
}

void expect_no_overrun(const Station& s)
{
    EXPECT_FALSE(s.overrun()) << "DOSBox logged a UART overrun";
}

const char* const HELP[25] = {
    "format: [-,/][aaaa][=bbbb]                 Default values :",
    "\t\t\t\t\t       ",
    "[BA=<x>             = band to update       (/ba=2)",
    "[DAta=<x>]          = comm port databits   (/da=8)",
    "[D1 | D2]           = display band         (/d2)",
    "[F1=<xxxxxxxxx>]    = freq -> band 1       (/f1=145000000)",
    "[F2=<xxxxxxxxx>]    = freq -> band 2       (/f2=437000000)",
    "[I1=<xxxxxxxxx>]    = IF -> band 1         (/i1=0)",
    "[I2=<xxxxxxxxx>]    = IF -> band 2         (/i2=0)",
    "[INvert | NInvert]  = invert offset        (/ni)",
    "[Ntransp | ITransp] = inverting transponder(/nt)",
    "[L1=<x>]            = band 1 freq length   (/l1=5);",
    "[L2=<x>]            = band 2 freq length   (/l2=5);",
    "[Mono | Color]      = monochrome mode      (/co)",
    "[MSub]              = mode sub vfo         (/ms=4)",
    "[MMain]             = mode main vfo        (/mm=4)",
    "[PArity=<c>]        = comm port parity     (/pa=N)",
    "[POrt=<x>]          = comm port number     (/po=1)",
    "[SPeed=<xxxx>]      = comm port speed      (/sp=4800)",
    "[VFos | MS-MainSub] = band function        (/ms)",
    "[STop=<x>]          = comm port stopbits   (/st=2)",
    "[UPdate | NUpdate]  = turn on/off updating (/nu)",
    "[UInterval=<xx>]    = update interval      (/ui=400)",
    "[VS=<xx>]           = use vfo A/B          (/vs=0)",
    "[VM=<xx>]           = use vfo A/B          (/vm=0)",
};

}  // namespace

// Installation with the defaults: the two lines, the start-up dialogue in
// order and with its pauses, the serial extension set up as the driver
// asks; a second start finds the resident copy.
TEST(Station, InstallWithDefaults)
{
    Station s("install");
    ScenarioCleanup cleanup{s.folder()};
    equip(s, true, true, "SXLOG");
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA");
    s.line("PROBE SERLOG SER.TXT");
    s.line("PROBE PEEK 2C 2 > ENV.OUT");   // the resident PSP's environment word
    s.step("AGAIN", "SINTROVA");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(s.out("INST"),
              "Sintrova 1.3 installation started, co-processor will be used\r\n"
              "Installation completed; base freqs are 144000000, 435000000\r\n");
    EXPECT_EQ(s.status("INST"), 0);
    EXPECT_EQ(s.out("AGAIN"), "Sintrova 1.3 already installed\r\n");
    EXPECT_EQ(s.file("ENV.OUT"), "00 00\r\n") << "the environment goes back to DOS";

    auto cmds = s.trx().commands();
    ASSERT_GE(cmds.size(), 9u) << trx_joined(cmds);
    EXPECT_EQ(trx_joined(std::vector<TrxCommand>(cmds.begin(), cmds.begin() + 9)), START_UP);
    // Writes follow the pauses: 300 + 50 ms after the link test, 50 ms
    // after every other command, measured from first byte to first byte on
    // the host. A missing pause shows as a gap of a few ms (at most 32 ms,
    // the time a 14-byte command takes on the line). The 50 ms gaps measure
    // 49-51 ms even with six machines on two cores; the first one measures
    // 326-345 ms (352 ms with cycles=max): the link test reaches the host
    // late by up to about 25 ms, so that gap gets wide slack. One late
    // reading shortens one gap, not the span of all seven.
    EXPECT_GE(cmds[1].start_ms - cmds[0].start_ms, 350 - 40);
    for (size_t i = 2; i < 9; i++) EXPECT_GE(cmds[i].start_ms - cmds[i - 1].start_ms, 50 - 10) << cmds[i].text;
    EXPECT_GE(cmds[8].start_ms - cmds[1].start_ms, 7 * 50 - 5);
    for (const auto& c : cmds) EXPECT_TRUE(c.known) << c.text;
    EXPECT_EQ(s.trx().band(0).fa, 144000000u);
    EXPECT_EQ(s.trx().band(1).fa, 435000000u);
    EXPECT_EQ(s.trx().selected_band(), 1);

    // The extension's call log: options 1 and 4, then the line byte C7h.
    std::string log = s.file("SER.TXT");
    size_t o1 = log.find("09 00 01\r\n"), o4 = log.find("09 00 04\r\n"), lp = log.find("00 00 C7\r\n");
    EXPECT_NE(o1, std::string::npos) << log;
    EXPECT_NE(o4, std::string::npos) << log;
    EXPECT_NE(lp, std::string::npos) << log;
    EXPECT_LT(o1, o4);
    EXPECT_LT(o4, lp);
    EXPECT_EQ(log.find("04 00 00\r\n"), 0u) << "the presence check comes first";
    expect_no_overrun(s);
}

// Failures that need no transceiver answer, one machine: the partner
// missing, the serial extension missing (named port, direct console
// output), rejected options, the help text, a DOS version too old.
TEST(Station, RefusedInstallations)
{
    Station s("refused");
    ScenarioCleanup cleanup{s.folder()};
    equip(s, false, false);
    SKIP_IF_MISSING(s);
    s.step("NOPART", "SINTROVA");
    s.line("PARTNER");
    s.line("cls");
    s.step("NOSER", "SINTROVA /po=2");
    s.screen_dump("NOSER");
    s.step("BADOPT", "SINTROVA /zz /b /ba=2 x /nt");
    s.step("HELP", "SINTROVA /ba=2 /?");
    s.line("ver set 3 0");
    s.step("OLDDOS", "SINTROVA");
    s.line("ver set 3 10");
    s.step("DOS310", "SINTROVA /xx");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(s.out("NOPART"), "Sintrova 1.3\r\nPellumar not installed, installation halted\r\n");
    EXPECT_EQ(s.status("NOPART"), 1);

    // MBBIOS missing: the message goes to the console, not to the file.
    EXPECT_EQ(s.out("NOSER"), "Sintrova 1.3 installation started, co-processor will be used\r\n");
    EXPECT_EQ(s.status("NOSER"), 1);
    Screen sc = s.screen("NOSER");
    ASSERT_TRUE(sc.valid());
    EXPECT_TRUE(screen_has(sc, "MBBIOS not loaded for com port 2")) << sc.row(0) << "\n" << sc.row(1);
    EXPECT_EQ(s.trx().received(), "") << "nothing may reach the port";

    EXPECT_EQ(s.out("BADOPT"),
              "Sintrova 1.3 installation started, co-processor will be used\r\n"
              "Error in parameter: /zz\r\n"
              "Error in parameter: /b\r\n"
              "Error in parameter: x\r\n"
              "Error in parameter: /nt\r\n"
              "Installation halted\r\n");

    std::string help = "Sintrova 1.3 installation started, co-processor will be used\r\n";
    for (const char* l : HELP) help += std::string(l) + "\r\n";
    EXPECT_EQ(s.out("HELP"), help);
    EXPECT_EQ(s.status("HELP"), 1);

    EXPECT_EQ(s.out("OLDDOS"), "Sintrova 1.3 requires DOS 3.1 or higher\r\n");
    // 3.10 is accepted: the run goes on to the options.
    EXPECT_EQ(s.out("DOS310"),
              "Sintrova 1.3 installation started, co-processor will be used\r\n"
              "Error in parameter: /xx\r\nInstallation halted\r\n");
}

// A transceiver that never answers: only the link test goes out.
TEST(Station, SilentTransceiverHaltsInstallation)
{
    StationOptions o;
    o.trx.mode = TrxMode::silent;
    Station s("silent", o);
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA");
    s.line("PROBE VEC 64 > VEC.OUT");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.out("INST"),
              "Sintrova 1.3 installation started, co-processor will be used\r\n"
              "Serial-port link not active.  Sintrova installation halted.\r\n");
    EXPECT_EQ(s.status("INST"), 1);
    EXPECT_EQ(s.trx().received(), "IF;");
    EXPECT_EQ(s.out("VEC"), "0000:0000\r\n") << "no vector taken";
    expect_no_overrun(s);
}

// A transceiver that answers with more than 38 bytes is accepted.
TEST(Station, LongAnswerIsAccepted)
{
    StationOptions o;
    o.trx.mode = TrxMode::long_answer;
    Station s("longans", o);
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.status("INST"), 0);
    EXPECT_EQ(dos_lines(s.out("INST")).at(1), "Installation completed; base freqs are 144000000, 435000000");
    EXPECT_EQ(trx_joined(s.trx().commands()), START_UP);
    expect_no_overrun(s);
}

// A line that goes dead in the middle of the start-up: the driver reads
// nothing after the link test, so it installs all the same and keeps
// running (nothing is reported, nothing hangs).
TEST(Station, LineDroppedDuringStartUp)
{
    StationOptions o;
    o.trx.drop_after = 4;   // IF; DC0; MD4; FN0; then the cable is pulled
    Station s("dropped", o);
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE CALL 22 > C.OUT");   // a command: a cycle starts and sends into the void
    s.line("PROBE WAIT 25");
    s.peek("CMD", "upd_command");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.status("INST"), 0);
    EXPECT_TRUE(s.trx().dropped());
    EXPECT_EQ(trx_joined(s.trx().commands()), "IF;DC0;MD4;FN0;");
    EXPECT_EQ(s.peeked("CMD"), std::vector<uint8_t>{0x00}) << "the resident copy keeps running";
    expect_no_overrun(s);
}

// Tracking: a range rate from outside, the update cycle, the bands sent,
// band 1 only when selected, and the status display.
TEST(Station, TrackingCycleAndDisplay)
{
    Station s("track");
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /ui=36");
    s.line("PROBE RR " + std::string(RR_1_5E6));   // wakes the driver
    s.line("PROBE WAIT 60");        // one cycle of its own: band 2 only
    s.line("cls");
    s.line("PROBE CALL 1C");        // display on; a command starts a cycle at once
    s.line("PROBE WAIT 25");
    s.screen_dump("DISP");
    s.line("PROBE CALL 23");        // both bands
    s.line("PROBE WAIT 30");
    s.line("PROBE RR " + std::string(RR_3E6));
    s.line("PROBE CALL 22");        // band 2 only, at once
    s.line("PROBE WAIT 25");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    auto cmds = after_start_up(s.trx().commands());
    const std::string b2 = "DC1;MD4;FA00434999348;";   // 435000000 - 652
    const std::string b1 = "DC0;MD4;FA00143999784;";   // 144000000 - 216
    EXPECT_EQ(trx_joined(cmds), b2 + b2 + b2 + b1 + "DC1;MD4;FA00434998695;");   // 435000000 - 1305
    // Band 1 follows band 2 by twenty ticks (about 1.1 s).
    if (cmds.size() >= 12) {
        int64_t gap = cmds[9].start_ms - cmds[6].start_ms;   // DC0 after DC1
        EXPECT_GT(gap, 900);
        EXPECT_LT(gap, 1500);
    }

    Screen sc = s.screen("DISP");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.ch(4, 58), 'S');
    EXPECT_EQ(sc.text(4, 60, 12), "    .   .  0");
    EXPECT_EQ(sc.text(5, 60, 12), " 435.000.000");
    EXPECT_EQ(sc.text(6, 60, 12), "    .  -.652");
    EXPECT_EQ(sc.text(7, 60, 12), " 434.999.348");
    EXPECT_EQ(sc.text(7, 73, 3), "US-");
    for (int row = 4; row <= 7; row++) EXPECT_EQ(sc.attr(row, 60), 0x4E) << row;
    EXPECT_EQ(sc.cell(7, 74), 0x4E00 + 'S');
    EXPECT_NE(sc.ch(4, 59), 'S') << "column 59 is never written";
    expect_no_overrun(s);
}

// The service interrupt from another program: the segment query, commands,
// withdrawing a pending command, a base-frequency text.
TEST(Station, ServiceInterruptFromOutside)
{
    Station s("service");
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE VEC 64 > VEC.OUT");
    s.line("PROBE CALL 21 > Q.OUT");
    s.line("PROBE INDOS 1");           // no pass can run: commands stay pending
    s.line("PROBE CALL 1F > C1.OUT");
    s.peek("P1", "upd_command");
    s.line("PROBE CALL 00");
    s.peek("P2", "upd_command");
    s.line("PROBE CALL 1F");
    s.line("PROBE INDOS 0");
    s.line("PROBE WAIT 3");
    s.peek("P3", "upd_command");
    s.peek("BFLAG", "bflag");
    s.line("PROBE WAIT 25");           // let the cycle that 1Fh started end
    s.line("PROBE BF 10 145500000 > BF.OUT");
    s.line("PROBE WAIT 30");
    s.peek("BASE2", "base_freq", 4, 4);
    s.peek("BFSTR", "bf_str");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    std::string vec = s.out("VEC");
    ASSERT_GE(vec.size(), 4u);
    int seg = (int)std::strtol(vec.substr(0, 4).c_str(), nullptr, 16);
    EXPECT_EQ(probe_reg(s.out("Q"), "AX"), 0);
    EXPECT_EQ(probe_reg(s.out("Q"), "BX"), seg);
    EXPECT_EQ(probe_reg(s.out("C1"), "AX"), 0x1F00) << "a command returns the registers unchanged";

    EXPECT_EQ(s.peeked("P1"), std::vector<uint8_t>{0x1F});
    EXPECT_EQ(s.peeked("P2"), std::vector<uint8_t>{0x00}) << "function 00h withdraws it";
    EXPECT_EQ(s.peeked("P3"), std::vector<uint8_t>{0x00}) << "taken once DOS is free";
    EXPECT_EQ(s.peeked_le("BFLAG"), 2u) << "only the second 1Fh ran: band 2 -> both";

    EXPECT_EQ(s.peeked_le("BASE2"), 145500000u) << "band 2 is the shown band";
    auto bf = s.peeked("BFSTR");
    EXPECT_EQ(std::string(bf.begin(), bf.begin() + 10), std::string("145500000\0", 10));
    // The command started a cycle: band 2 went out with its new frequency.
    EXPECT_NE(trx_joined(s.trx().commands()).find("DC1;MD4;FA00145500000;"), std::string::npos)
        << trx_joined(s.trx().commands());
    expect_no_overrun(s);
}

// Reconfiguration by a second start of the program.
TEST(Station, ReconfiguringStart)
{
    Station s("reconf");
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE RR " + std::string(RR_1_5E6));
    s.step("F1", "SINTROVA /f1=145000000");
    s.peek("BASE1", "base_freq", 0, 4);
    s.peek("FREQ1", "freq", 0, 4);
    s.line("PROBE WAIT 25");           // the forced cycle reaches band 1
    s.step("OPTS", "SINTROVA /ba=2 /mm=2 /up");
    s.peek("BFLAG", "bflag");
    s.peek("MODE1", "mode", 0, 2);
    s.peek("UFLAG", "uflag");
    s.line("PROBE INDOS 1");           // the resident copy cannot run a pass
    s.step("STUCK", "SINTROVA /f1=146000000");
    s.peek("BASE1B", "base_freq", 0, 4);
    s.peek("CMD", "upd_command");
    s.line("PROBE INDOS 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    EXPECT_EQ(s.out("F1"), "Sintrova 1.3 already installed\r\nBase frequency 1 is now 145000000\r\n");
    EXPECT_EQ(s.peeked_le("BASE1"), 145000000u);
    EXPECT_EQ(s.peeked_le("FREQ1"), 145000000u - 217u) << "resynced: 145000000 x 1.5e-6 = 217.5";
    // The forced update sent band 1 with its base frequency.
    std::string sent = trx_joined(after_start_up(s.trx().commands()));
    EXPECT_NE(sent.find("DC0;MD4;FA00145000000;"), std::string::npos) << sent;

    EXPECT_EQ(s.out("OPTS"), "Sintrova 1.3 already installed\r\n");
    EXPECT_EQ(s.peeked_le("BFLAG"), 2u);
    EXPECT_EQ(s.peeked_le("MODE1"), 2u);
    EXPECT_EQ(s.peeked_le("UFLAG"), 0u) << "/up toggles continuous updating off";

    EXPECT_EQ(s.out("STUCK"), "Sintrova 1.3 already installed\r\nSintrova not responding to frequency change");
    EXPECT_EQ(s.peeked_le("BASE1B"), 146000000u) << "stored in any case";
    EXPECT_EQ(s.peeked("CMD"), std::vector<uint8_t>{0x24}) << "the forced update replaced the resync";
    expect_no_overrun(s);
}

// Base frequencies on a running copy: function 19h reads only the bytes
// given, and the shared table of bad frequencies is refused through 19h
// (the band keeps its base frequency; the command still starts a cycle)
// and through a configuring start, which handles every argument and ends
// with 1 when any was rejected. The transceiver never gets a frequency
// that was not asked for.
TEST(Station, BaseFrequencyTextsAndRefusals)
{
    Station s("basefreq");
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE RR " + std::string(RR_1_5E6));
    s.line("PROBE BF 10 +145900000");
    s.line("PROBE WAIT 2");
    s.peek("B1", "base_freq", 4, 4);
    s.line("PROBE BF 9 435300000");     // shorter than the text before it
    s.line("PROBE WAIT 2");
    s.peek("B2", "base_freq", 4, 4);
    int i = 0;
    for (const BadFreq& f : bad_freqs) {
        const size_t count = std::min<size_t>(std::strlen(f.text) + 1, 12);
        s.line("PROBE BF " + std::to_string(count) + " " + f.text);
        s.line("PROBE WAIT 2");
        s.peek("X" + std::to_string(i++), "base_freq", 4, 4);
    }
    s.peek("CMD", "upd_command");
    s.step("CFGBAD", "SINTROVA /f2=abc /f1=4294967295 /ba=2");
    s.peek("BASES", "base_freq");
    s.peek("BFLAG", "bflag");
    s.step("CFGZZ", "SINTROVA /zz=1");
    s.step("CFGOK", "SINTROVA /ba=1");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    EXPECT_EQ(s.peeked_le("B1"), 145900000u);
    EXPECT_EQ(s.peeked_le("B2"), 435300000u) << "the tenth byte of the text before is not read";
    for (int k = 0; k < i; ++k) EXPECT_EQ(s.peeked_le("X" + std::to_string(k)), 435300000u) << bad_freqs[k].text;
    EXPECT_EQ(s.peeked("CMD"), std::vector<uint8_t>{0x00}) << "every refused text was consumed";

    EXPECT_EQ(s.out("CFGBAD"),
              "Sintrova 1.3 already installed\r\n"
              "Error in parameter: /f2=abc\r\n"
              "Error in parameter: /f1=4294967295\r\n");
    EXPECT_EQ(s.status("CFGBAD"), 2) << "refused by the running copy";
    EXPECT_EQ(s.peeked("BASES"), (std::vector<uint8_t>{0x00, 0x44, 0x95, 0x08, 0xA0, 0x26, 0xF2, 0x19}))
        << "144000000 and 435300000 kept";
    EXPECT_EQ(s.peeked_le("BFLAG"), 2u) << "the argument after the rejected ones was handled";
    EXPECT_EQ(s.out("CFGZZ"), "Sintrova 1.3 already installed\r\nError in parameter: /zz=1 zz\r\n");
    EXPECT_EQ(s.status("CFGZZ"), 2);
    EXPECT_EQ(s.status("CFGOK"), 0);

    // Band 2 at its two accepted bases; band 1, if /ba=2 reached a phase 20
    // before /ba=1, at its own.
    std::set<std::string> sent;
    for (const auto& c : after_start_up(s.trx().commands()))
        if (c.text.compare(0, 2, "FA") == 0) sent.insert(c.text);
    sent.erase("FA00143999784;");
    EXPECT_EQ(sent, (std::set<std::string>{"FA00145899782;", "FA00435299348;"}));
    for (const auto& c : s.trx().commands()) EXPECT_TRUE(c.known) << c.text;
    expect_no_overrun(s);
}

// The idle path: DOS busy at the tick leaves a request, which INT 28h serves.
TEST(Station, IdleInterruptRunsTheOwedPass)
{
    Station s("idle");
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE CALL 21");          // wakes the driver
    s.line("PROBE INDOS 1");
    s.line("PROBE CALL 1F");
    s.line("PROBE WAIT 3");
    s.peek("REQ", "requestflag");
    s.peek("CMD1", "upd_command");
    s.line("PROBE INT28");
    s.peek("CMD2", "upd_command");
    s.peek("BFLAG", "bflag");
    s.line("PROBE INDOS 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");
    EXPECT_EQ(s.peeked_le("REQ"), 1u);
    EXPECT_EQ(s.peeked("CMD1"), std::vector<uint8_t>{0x1F}) << "no pass while InDOS is set";
    EXPECT_EQ(s.peeked("CMD2"), std::vector<uint8_t>{0x00}) << "the idle hook ran the pass";
    EXPECT_EQ(s.peeked_le("BFLAG"), 2u);
    expect_no_overrun(s);
}

// Without a coprocessor the software path gives the same frequencies.
TEST(Station, SoftwareFloatingPointPath)
{
    Station s("nofpu");
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.line("PROBE NOFPU");
    s.step("INST", "SINTROVA /ui=1000");
    s.line("PROBE RR " + std::string(RR_1_5E6));
    s.line("PROBE CALL 23");
    s.line("PROBE WAIT 25");
    s.peek("NUMCO", "numcoflag");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.out("INST"),
              "Sintrova 1.3 installation started, no co-processor detected\r\n"
              "Installation completed; base freqs are 144000000, 435000000\r\n");
    EXPECT_EQ(s.peeked_le("NUMCO"), 0u);
    EXPECT_EQ(trx_joined(after_start_up(s.trx().commands())), "DC1;MD4;FA00434999348;DC0;MD4;FA00143999784;");
    expect_no_overrun(s);
}

// A monochrome machine: the driver writes B000h with attribute 07h.
TEST(Station, MonochromeMachine)
{
    StationOptions o;
    o.machine = "hercules";
    Station s("mono", o);
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    s.step("INST", "SINTROVA /co /ui=1000");
    s.peek("ATTR", "attr");
    s.line("PROBE CALL 1C");
    s.line("PROBE WAIT 3");
    s.screen_dump("DISP");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");
    EXPECT_EQ(s.peeked_le("ATTR"), 0x0700u);
    Screen sc = s.screen("DISP");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.cell(5, 61), 0x0700 + '4');
    EXPECT_EQ(sc.text(5, 60, 12), " 435.000.000");
    expect_no_overrun(s);
}

// A third-party peer: Hamlib's rigctlcom speaks the TS-2000 command set on
// a pty in front of rigctld's dummy rig; socat joins the pty to the TCP
// port DOSBox dials. Runs only where Hamlib is installed.
TEST(Station, HamlibDummyRigFollows)
{
    if (std::system("command -v rigctlcom >/dev/null 2>&1 && command -v rigctld >/dev/null 2>&1 && "
                    "command -v rigctl >/dev/null 2>&1 && command -v socat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Hamlib (rigctlcom, rigctld, rigctl) or socat not installed";
    StationOptions o;
    int rig_port = free_port(), line_port = free_port();
    ASSERT_GT(rig_port, 0);
    ASSERT_NE(rig_port, line_port);
    o.serial_port = line_port;
    Station s("hamlib", o);
    ScenarioCleanup cleanup{s.folder()};
    equip(s);
    SKIP_IF_MISSING(s);
    const std::string rig = "127.0.0.1:" + std::to_string(rig_port);
    const std::string pty = s.folder() + "/rig.pty";
    auto rigctl = [&](std::vector<std::string> args) {
        std::vector<std::string> a = {"rigctl", "-m", "2", "-r", rig, "--vfo"};
        a.insert(a.end(), args.begin(), args.end());
        return run_output(a);
    };

    Child d = spawn({"rigctld", "-m", "1", "-P", "RIG", "-o", "-t", std::to_string(rig_port)}, s.folder() + "/rigctld.log");
    ASSERT_TRUE(wait_listening(rig_port)) << "rigctld did not start";
    // A small FM passband first: rigctlcom's IF answer fails on the dummy's default.
    rigctl({"M", "VFOA", "FM", "10"});
    rigctl({"M", "VFOB", "FM", "10"});
    Child so = spawn({"socat", "PTY,raw,echo=0,link=" + pty, "TCP-LISTEN:" + std::to_string(line_port) + ",bind=127.0.0.1"},
                     s.folder() + "/socat.log");
    for (int i = 0; i < 150 && !std::filesystem::exists(pty); i++) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Child com = spawn({"rigctlcom", "-m", "2", "-r", rig, "-R", pty, "-S", "4800"}, s.folder() + "/rigctlcom.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // Hamlib's emulator ignores the band selection, so band 2 goes to VFO B
    // (/vm=1: "FB00...") to keep the two bands apart in the dummy rig.
    s.step("INST", "SINTROVA /ui=1000 /vm=1");
    s.line("PROBE RR " + std::string(RR_1_5E6));
    s.line("PROBE CALL 23");   // both bands, at once
    s.line("PROBE WAIT 30");
    auto r = s.go();
    std::string fa = rigctl({"f", "VFOA"}), fb = rigctl({"f", "VFOB"});
    bool peer_alive = running(com);
    stop(com);
    stop(so);
    stop(d);
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.status("INST"), 0) << s.out("INST");
    EXPECT_TRUE(peer_alive) << "rigctlcom ended during the run";
    EXPECT_EQ(fa, "143999784\n") << "band 1: 144000000 - 216";
    EXPECT_EQ(fb, "434999348\n") << "band 2: 435000000 - 652";
}
