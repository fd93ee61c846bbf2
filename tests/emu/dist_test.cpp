// The package as a station gets it: its STATION.BAT, run on the bench with
// the DOS clock set near the example element set's epoch, loads the
// package's own PELLUMAR (with its example element sets), SEREXT and
// SINTROVA, and the transceiver is brought into the example's starting
// state.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"

using namespace bench;

namespace {

// The package's programs, element sets and batch file in the station's
// folder, the DOS clock a few hours after the ISS set's epoch; what is
// missing, or "".
std::string put_package(Station& s)
{
    const std::string dist = SINTROVA_DIST_DIR;
    for (const char* f : {"PELLUMAR.COM", "SINTROVA.COM", "SEREXT.COM", "SINCMD.COM", "AMATEUR.TLE", "STATION.BAT"}) {
        if (!std::filesystem::exists(dist + "/" + f)) return "no package: " + dist;
        put_file(s.folder(), dist + "/" + f, f);
    }
    for (const char* t : {"SETCLOCK", "PROBE"}) s.tool(t);
    if (!s.missing().empty()) return "not built: " + s.missing();
    s.line("SETCLOCK 2022 3 25 12 0 0");
    return "";
}

// The screen's rows, trailing blanks cut, one line each.
std::string screen_text(const Screen& sc)
{
    std::string screen;
    for (int row = 0; row < 25; ++row) {
        std::string t = sc.row(row);
        t.erase(t.find_last_not_of(' ') + 1);
        screen += t + "\n";
    }
    return screen;
}

}  // namespace

TEST(Package, StationBatchStartsTheStation)
{
    Station s("package");
    ScenarioCleanup cleanup{s.folder()};
    const std::string missing = put_package(s);
    if (!missing.empty()) GTEST_SKIP() << missing;
    s.line("cls");
    s.line("CALL STATION.BAT");   // its messages go to the screen
    s.screen_dump("SCR");
    s.peek("IT", "itflag", 0, 2);
    // A range rate of 1.5e-6, and the display at the driver's next cycle.
    s.line("PROBE RR 3EB92A737110E454 > NUL");
    s.line("PROBE WAIT 60");
    s.screen_dump("SHOWN");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    Screen sc = s.screen("SCR");
    ASSERT_TRUE(sc.valid());
    const std::string screen = screen_text(sc);
    EXPECT_NE(screen.find("Satellite: ISS (ZARYA), catalogue number 25544\n"), std::string::npos) << screen;
    // In the order loaded (the status display covers the right of rows 4
    // to 7 by the time the screen is read).
    size_t at = 0;
    for (const char* line : {"Resident: a range rate every tick while the satellite is up",
                             "SEREXT: serving COM1 at 3F8h, IRQ 4 (16550A, FIFO used)",
                             "Sintrova 1.3 installation started, co-processor will be used\n",
                             "Installation completed; base freqs are 145900000, 435300000\n"}) {
        at = screen.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << screen;
    }
    EXPECT_EQ(trx_joined(s.trx().commands()).substr(0, 55),
              "IF;DC0;MD4;FN0;FA00145900000;DC1;MD4;FN0;FA00435300000;");
    // Band 1 is the station's uplink: corrected as a transmit frequency.
    EXPECT_EQ(s.peeked_le("IT"), 1u);

    // STATION.BAT turned the display on: band 2 with its shift, updating
    // continuous, both bands, band 1 inverted (I).
    sc = s.screen("SHOWN");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.ch(4, 58), 'S');
    EXPECT_EQ(sc.text(4, 60, 12), "    .   .  0");
    EXPECT_EQ(sc.text(5, 60, 12), " 435.300.000");
    EXPECT_EQ(sc.text(6, 60, 12), "    .  -.652");
    EXPECT_EQ(sc.text(7, 60, 12), " 435.299.348");
    EXPECT_EQ(sc.text(7, 73, 3), "U&I");
}

// Started again, as from an AUTOEXEC.BAT run twice: the running driver
// takes the bands and refuses the installation-only options, and the batch
// file says so instead of reporting a driver that is not running.
TEST(Package, StationBatchStartedAgainFindsTheDriverRunning)
{
    Station s("package2");
    ScenarioCleanup cleanup{s.folder()};
    const std::string missing = put_package(s);
    if (!missing.empty()) GTEST_SKIP() << missing;
    s.line("CALL STATION.BAT");
    s.line("cls");
    s.line("CALL STATION.BAT");
    s.screen_dump("SCR");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    Screen sc = s.screen("SCR");
    ASSERT_TRUE(sc.valid());
    const std::string screen = screen_text(sc);
    EXPECT_NE(screen.find("PELLUMAR: already resident\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Sintrova 1.3 already installed\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Base frequency 1 is now 145900000\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Error in parameter: /ui=36 ui\n"
                          "Error in parameter: /po=1 po\n"
                          "Error in parameter: /sp=4800 sp\n"
                          "Sintrova was running already and took what it could: the options it\n"
                          "refused are set only at installation (SINTROVA.TXT, sections 4 and 5).\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("not running"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("did not load"), std::string::npos) << screen;
}
