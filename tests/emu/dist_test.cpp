// The package as a station gets it: its STATION.BAT, run on the bench with
// the partner standing in for the orbit predictor, loads the package's own
// SEREXT and SINTROVA, and the transceiver is brought into the example's
// starting state.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"

using namespace bench;

namespace {

// The package's programs and batch file in the station's folder, with the
// partner loaded; what is missing, or "".
std::string put_package(Station& s)
{
    const std::string dist = SINTROVA_DIST_DIR;
    for (const char* f : {"SINTROVA.COM", "SEREXT.COM", "STATION.BAT"}) {
        if (!std::filesystem::exists(dist + "/" + f)) return "no package: " + dist;
        put_file(s.folder(), dist + "/" + f, f);
    }
    for (const char* t : {"PARTNER", "PROBE"}) s.tool(t);
    if (!s.missing().empty()) return "not built: " + s.missing();
    s.line("PARTNER");
    return "";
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
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    Screen sc = s.screen("SCR");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.row(0).substr(0, 55), "SEREXT: serving COM1 at 3F8h, IRQ 4 (16550A, FIFO used)");
    EXPECT_EQ(sc.row(1).substr(0, 60), "Sintrova 1.3 installation started, co-processor will be used");
    EXPECT_EQ(sc.row(2).substr(0, 59), "Installation completed; base freqs are 145900000, 435300000");
    EXPECT_EQ(trx_joined(s.trx().commands()),
              "IF;DC0;MD4;FN0;FA00145900000;DC1;MD4;FN0;FA00435300000;");
    // Band 1 is the station's uplink: corrected as a transmit frequency.
    EXPECT_EQ(s.peeked_le("IT"), 1u);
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
    std::string screen;
    for (int row = 0; row < 25; ++row) {
        std::string t = sc.row(row);
        t.erase(t.find_last_not_of(' ') + 1);
        screen += t + "\n";
    }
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
}
