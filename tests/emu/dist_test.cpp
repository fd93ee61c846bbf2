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
    for (const char* f : {"SINTROVA.COM", "SEREXT.COM", "SINCMD.COM", "STATION.BAT"}) {
        if (!std::filesystem::exists(dist + "/" + f)) GTEST_SKIP() << "no package: " << dist;
        put_file(s.folder(), dist + "/" + f, f);
    }
    for (const char* t : {"PARTNER", "PROBE"}) s.tool(t);
    if (!s.missing().empty()) GTEST_SKIP() << "not built: " << s.missing();
    s.line("PARTNER");
    s.line("cls");
    s.line("CALL STATION.BAT");   // its messages go to the screen
    s.screen_dump("SCR");
    // A range rate of 1.5e-6, and the display at the driver's next cycle.
    s.line("PROBE RR 3EB92A737110E454 > NUL");
    s.line("PROBE WAIT 60");
    s.screen_dump("SHOWN");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    Screen sc = s.screen("SCR");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.row(0).substr(0, 55), "SEREXT: serving COM1 at 3F8h, IRQ 4 (16550A, FIFO used)");
    EXPECT_EQ(sc.row(1).substr(0, 60), "Sintrova 1.3 installation started, co-processor will be used");
    EXPECT_EQ(sc.row(2).substr(0, 59), "Installation completed; base freqs are 145900000, 435300000");
    EXPECT_EQ(trx_joined(s.trx().commands()).substr(0, 55),
              "IF;DC0;MD4;FN0;FA00145900000;DC1;MD4;FN0;FA00435300000;");

    // The display is on: band 2 with its shift, updating continuous, both
    // bands, nothing inverted.
    sc = s.screen("SHOWN");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.ch(4, 58), 'S');
    EXPECT_EQ(sc.text(4, 60, 12), "    .   .  0");
    EXPECT_EQ(sc.text(5, 60, 12), " 435.300.000");
    EXPECT_EQ(sc.text(6, 60, 12), "    .  -.652");
    EXPECT_EQ(sc.text(7, 60, 12), " 435.299.348");
    EXPECT_EQ(sc.text(7, 73, 3), "U&-");
}
