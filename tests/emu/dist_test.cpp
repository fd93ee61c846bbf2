// The package as a station gets it: its STATION.BAT, run on the bench with
// the partner standing in for the orbit predictor, loads the package's own
// SEREXT and SINTROVA, and the transceiver is brought into the example's
// starting state.
#include <gtest/gtest.h>
#include <filesystem>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"

using namespace bench;

TEST(Package, StationBatchStartsTheStation)
{
    const std::string dist = SINTROVA_DIST_DIR;
    Station s("package");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* f : {"SINTROVA.COM", "SEREXT.COM", "STATION.BAT"}) {
        if (!std::filesystem::exists(dist + "/" + f)) GTEST_SKIP() << "no package: " << dist;
        put_file(s.folder(), dist + "/" + f, f);
    }
    for (const char* t : {"PARTNER", "PROBE"}) s.tool(t);
    if (!s.missing().empty()) GTEST_SKIP() << "not built: " << s.missing();
    s.line("PARTNER");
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
