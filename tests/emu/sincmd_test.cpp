// SINCMD.COM on the station bench: every word run against the resident
// driver, each checked against what reached the transceiver, what SINCMD
// read back and the driver's fields as the probe reads them; and what it
// says without a driver, to a typo and to a refused value.
#include <gtest/gtest.h>
#include <string>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

// 1.5e-6 as the probe takes it: band 1 at 145.99 MHz shifts by -218 Hz,
// band 2 at 437.8 MHz by -656 Hz.
const char* const RR_1_5E6 = "3EB92A737110E454";

}  // namespace

// No driver, words it does not know, values it refuses, the help text: a
// clear message, status 1, and nothing posted.
TEST(Sincmd, WithoutDriverAndRefusedWords)
{
    Station s("sincmd_refused");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINCMD", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.step("NODRV", "SINCMD UP 100");
    s.step("TYPO", "SINCMD UPP 100");
    s.step("STEP", "SINCMD up 50");
    s.step("NOVAL", "SINCMD DISPLAY");
    s.step("FREQX", "SINCMD FREQ 14e6");
    s.step("HELP", "SINCMD /?");
    s.step("BARE", "SINCMD");
    s.line("PROBE VEC 64 > VEC.OUT");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    struct Case { const char* step; const char* out; };
    const Case cases[] = {
        {"NODRV", "SINCMD: Sintrova is not resident: load SINTROVA.COM first\r\n"},
        {"TYPO", "SINCMD: unknown word UPP; the words are\r\n"
                 "  UP, DOWN, CLEAR, BAND, BANDS, FREQ, RESYNC, DISPLAY, UPDATE, TOGGLE, FORCE\r\n"},
        {"STEP", "SINCMD: UP takes 10, 100 or 1000, not 50\r\n"},
        {"NOVAL", "SINCMD: DISPLAY takes ON or OFF, not nothing\r\n"},
        {"FREQX", "SINCMD: FREQ takes a frequency in Hz, not 14e6\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.out(c.step), c.out) << c.step;
        EXPECT_EQ(s.status(c.step), 1) << c.step;
    }
    const std::string help = s.out("HELP");
    EXPECT_NE(help.find("UP 10|100|1000"), std::string::npos) << help;
    EXPECT_NE(help.find("FREQ hz"), std::string::npos) << help;
    EXPECT_EQ(s.status("HELP"), 1);
    EXPECT_EQ(s.out("BARE"), help) << "no word at all shows the help";
    EXPECT_EQ(s.file("VEC.OUT"), "0000:0000\r\n") << "the service vector stayed empty";
}

// Every word against the resident driver, in the order an operator might
// use them through a pass. The driver runs with a long update interval, so
// each command starts the cycle that shows what it did: band 2 goes out in
// the same tick, band 1 twenty ticks later.
TEST(Sincmd, EveryWordAgainstTheDriver)
{
    Station s("sincmd_words");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINCMD", "SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    s.line("SEREXT");
    s.line("PARTNER");
    s.step("INST", "SINTROVA /f1=145990000 /f2=437800000 /ba=2 /ui=2000");
    s.line("PROBE RR " + std::string(RR_1_5E6));
    s.line("cls");
    s.step("DISPON", "SINCMD DISPLAY ON");
    s.line("PROBE WAIT 25");
    s.peek("DFLAG", "dflag");
    s.step("UPDON", "SINCMD UPDATE OFF UPDATE ON");
    s.line("PROBE WAIT 25");
    s.step("UP100", "SINCMD UP 100");
    s.line("PROBE WAIT 25");
    s.screen_dump("SHOWN");
    s.step("DOWN", "sincmd down 1000 Down 10");
    s.line("PROBE WAIT 25");
    s.step("CLEAR", "SINCMD CLEAR");
    s.line("PROBE WAIT 25");
    s.step("BAND", "SINCMD BAND");
    s.step("FREQ", "SINCMD FREQ 145900000");
    s.line("PROBE WAIT 25");
    s.peek("BASE1", "base_freq", 0, 4);
    s.step("FREQBAD", "SINCMD FREQ 12");
    s.step("BANDS", "SINCMD BANDS 1 BANDS NEXT BANDS NEXT BANDS NEXT BANDS 2 BANDS BOTH");
    s.line("PROBE WAIT 25");
    s.step("RESYNC", "SINCMD RESYNC 1 RESYNC 2");
    s.line("PROBE WAIT 25");
    s.step("INVERT", "SINCMD TOGGLE INVERT");
    s.peek("INVF", "invflag");
    s.step("INVBACK", "SINCMD TOGGLE INVERT BANDS BOTH");
    s.line("PROBE WAIT 25");
    s.step("REQ", "SINCMD UPDATE REQUEST");
    s.line("PROBE WAIT 25");
    s.step("FORCE", "SINCMD FORCE");
    s.line("PROBE WAIT 25");
    s.step("OFF", "SINCMD UPDATE OFF");
    s.line("PROBE WAIT 25");
    s.step("FORCEOFF", "SINCMD FORCE");
    s.line("PROBE WAIT 25");
    s.step("FORCEA", "SINCMD FORCE A");
    s.line("PROBE WAIT 25");
    s.step("FORCEBCD", "SINCMD FORCE B FORCE C FORCE D");
    s.line("PROBE WAIT 25");
    s.step("TOGGLES", "SINCMD TOGGLE UPDATE TOGGLE REQUEST TOGGLE REQUEST");
    s.step("AGAIN", "SINCMD UPDATE OFF");
    s.step("DISPOFF", "SINCMD DISPLAY OFF");
    s.peek("DFLAG2", "dflag");
    s.line("PROBE INDOS 1");   // the driver can run no pass
    s.step("STUCK", "SINCMD UP 10");
    s.line("PROBE INDOS 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    struct Case { const char* step; const char* out; int status; };
    const Case cases[] = {
        {"DISPON", "Posted DISPLAY ON (code 1Ch)\r\nThe display is now on\r\n", 0},
        {"UPDON", "Posted UPDATE OFF (code 17h)\r\nUpdating is now off\r\n"
                  "Posted UPDATE ON (code 17h)\r\nUpdating is now continuous\r\n", 0},
        {"UP100", "Posted UP 100 (code 13h)\r\nOffsets are now 100 Hz (band 1) and 100 Hz (band 2)\r\n", 0},
        {"DOWN", "Posted DOWN 1000 (code 14h)\r\nOffsets are now -900 Hz (band 1) and -900 Hz (band 2)\r\n"
                 "Posted DOWN 10 (code 10h)\r\nOffsets are now -910 Hz (band 1) and -910 Hz (band 2)\r\n", 0},
        {"CLEAR", "Posted CLEAR (code 16h)\r\nOffsets are now 0 Hz (band 1) and 0 Hz (band 2)\r\n", 0},
        {"BAND", "Posted BAND (code 18h)\r\nBand 1 is now shown\r\n", 0},
        {"FREQ", "Posted FREQ 145900000 (code 19h)\r\nBase frequency 1 is now 145900000\r\n", 0},
        {"FREQBAD", "SINCMD: 12 Hz is refused as a base frequency: give one from 65537 to 4294901759 Hz\r\n", 1},
        {"BANDS", "Posted BANDS 1 (code 21h)\r\nUpdated: band 1\r\n"
                  "Posted BANDS NEXT (code 1Fh)\r\nUpdated: band 2\r\n"
                  "Posted BANDS NEXT (code 1Fh)\r\nUpdated: both bands\r\n"
                  "Posted BANDS NEXT (code 1Fh)\r\nUpdated: neither band\r\n"
                  "Posted BANDS 2 (code 22h)\r\nUpdated: band 2\r\n"
                  "Posted BANDS BOTH (code 23h)\r\nUpdated: both bands\r\n", 0},
        {"RESYNC", "Posted RESYNC 1 (code 1Ah)\r\nBand 1 is now 145899782 Hz\r\n"
                   "Posted RESYNC 2 (code 1Bh)\r\nBand 2 is now 437799344 Hz\r\n", 0},
        {"INVERT", "Posted TOGGLE INVERT (code 20h)\r\nInverted tuning is now on\r\nUpdated: band 1\r\n", 0},
        {"INVBACK", "Posted TOGGLE INVERT (code 20h)\r\nInverted tuning is now off\r\nUpdated: band 1\r\n"
                    "Posted BANDS BOTH (code 23h)\r\nUpdated: both bands\r\n", 0},
        {"REQ", "Posted UPDATE REQUEST (code 1Eh)\r\nUpdating is now on request\r\n", 0},
        {"FORCE", "Posted FORCE (code 28h)\r\n", 0},
        {"OFF", "Posted UPDATE OFF (code 1Eh)\r\nUpdating is now off\r\n", 0},
        {"FORCEOFF", "Posted FORCE (code 28h)\r\nUpdating is not on request, so nothing was sent: UPDATE REQUEST first\r\n", 0},
        {"FORCEA", "Posted FORCE A (code 24h)\r\n", 0},
        {"FORCEBCD", "Posted FORCE B (code 25h)\r\nPosted FORCE C (code 26h)\r\nPosted FORCE D (code 27h)\r\n", 0},
        {"TOGGLES", "Posted TOGGLE UPDATE (code 17h)\r\nUpdating is now continuous\r\n"
                    "Posted TOGGLE REQUEST (code 1Eh)\r\nUpdating is now on request\r\n"
                    "Posted TOGGLE REQUEST (code 1Eh)\r\nUpdating is now off\r\n", 0},
        {"AGAIN", "Updating is already off\r\n", 0},
        {"DISPOFF", "Posted DISPLAY OFF (code 1Dh)\r\nThe display is now off\r\n", 0},
        {"STUCK", "Posted UP 10 (code 11h)\r\nSINCMD: Sintrova did not take the command within a second "
                  "(it stays posted): end what keeps DOS busy and it is taken\r\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.out(c.step), c.out) << c.step;
        EXPECT_EQ(s.status(c.step), c.status) << c.step;
    }
    EXPECT_EQ(s.peeked_le("DFLAG"), 1u);
    EXPECT_EQ(s.peeked_le("DFLAG2"), 0u);
    EXPECT_EQ(s.peeked_le("BASE1"), 145900000u);
    EXPECT_EQ(s.peeked_le("INVF"), 1u);

    Screen sc = s.screen("SHOWN");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.ch(4, 58), 'S');
    EXPECT_EQ(sc.text(4, 60, 12), "    .   .100");
    EXPECT_EQ(sc.text(5, 60, 12), " 437.800.100");
    EXPECT_EQ(sc.text(7, 60, 12), " 437.799.444");
    EXPECT_EQ(sc.text(7, 73, 3), "U&-");

    const std::string all = trx_joined(s.trx().commands());
    // What each command made the driver send, in order.
    const char* const expected[] = {
        "DC1;MD4;FA00437799444;DC0;MD4;FA00145989882;",     // UP 100: both bands 100 Hz up
        // DOWN 1000 starts a cycle; DOWN 10 comes in the middle of it.
        "DC1;MD4;FA00437798444;DC0;MD4;FA00145988872;",
        "DC1;MD4;FA00437799344;DC0;MD4;FA00145989782;",     // CLEAR
        "DC0;MD4;FA00145899782;",                          // FREQ on band 1
        // FORCE on request sends both bands; nothing goes out with updating
        // off, FORCE included, until FORCE A sends both base frequencies.
        "DC1;MD4;FA00437799344;DC0;MD4;FA00145899782;DC1;MD4;FA00437800000;DC0;MD4;FA00145900000;",
    };
    size_t at = 0;
    for (const char* e : expected) {
        size_t f = all.find(e, at);
        EXPECT_NE(f, std::string::npos) << e << " after " << at << " in " << all;
        if (f != std::string::npos) at = f + std::string(e).size();
    }
}
