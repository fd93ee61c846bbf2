// SINTROVA.COM itself in DOSBox: the start-up checks that need no station.
#include <gtest/gtest.h>
#include "bench/host/dosbox.h"
#include "tests/emu/scenario_cleanup.h"

using namespace bench;

namespace {

// Runs SINTROVA.COM with its output in OUT.TXT and its exit status in
// status() ("ok" for 0, "failed" for 1), after the AUTOEXEC lines in `before`.
struct Smoke {
    DosboxRun run;
    DosboxResult result;
    ScenarioCleanup cleanup;
    explicit Smoke(const std::string& name, std::vector<std::string> before = {})
    {
        run.folder = make_scenario_dir(name);
        cleanup.dir = run.folder;
        run.timeout_s = 30;
        put_file(run.folder, dos_bin_dir() + "/SINTROVA.COM", "SINTROVA.COM");
        put_file(run.folder, dos_bin_dir() + "/FAKEPTNR.COM", "FAKEPTNR.COM");
        put_file(run.folder, dos_bin_dir() + "/PROBE.COM", "PROBE.COM");
        run.autoexec = before;
        run.autoexec.push_back("SINTROVA.COM > OUT.TXT");
        // DOSBox opens a redirection even when the condition is false, so
        // each level writes a file of its own.
        run.autoexec.push_back("if errorlevel 1 echo x> LEVEL1.TXT");
        run.autoexec.push_back("if errorlevel 2 echo x> LEVEL2.TXT");
        run.autoexec.push_back("PROBE SCREEN SCREEN.BIN");
        result = run_dosbox(run);
    }
    std::string out() const { return read_text(run.folder + "/OUT.TXT"); }
    // The characters of the text screen, rows joined.
    std::string screen() const
    {
        const std::string cells = read_text(run.folder + "/SCREEN.BIN");
        std::string text;
        for (size_t i = 0; i < cells.size(); i += 2) text += cells[i];
        return text;
    }
    std::string status() const
    {
        if (!read_text(run.folder + "/LEVEL2.TXT").empty()) return "above 1";
        return read_text(run.folder + "/LEVEL1.TXT").empty() ? "ok" : "failed";
    }
};

TEST(Smoke, WithoutThePartnerNothingIsInstalled)
{
    Smoke s("nopartner");
    ASSERT_FALSE(s.result.timed_out) << s.result.log;
    EXPECT_EQ(s.out(), "Sintrova 1.3\r\nPellumar not installed, installation halted\r\n");
    EXPECT_EQ(s.status(), "failed");
}

TEST(Smoke, OldDosIsRefused)
{
    Smoke s("olddos", {"ver set 3 0"});
    ASSERT_FALSE(s.result.timed_out) << s.result.log;
    EXPECT_EQ(s.out(), "Sintrova 1.3 requires DOS 3.1 or higher\r\n");
    EXPECT_EQ(s.status(), "failed");
}

// With the partner's signature in place the installer goes on to the link
// start-up, which finds no serial extension, says so on the screen and ends
// the program; nothing is left hooked, so a second start says the same.
TEST(Smoke, PartnerSignatureLetsInstallationReachTheLinkStartUp)
{
    Smoke s("fakepartner", {"FAKEPTNR.COM", "SINTROVA.COM > FIRST.TXT"});
    ASSERT_FALSE(s.result.timed_out) << s.result.log;
    const std::string started = "Sintrova 1.3 installation started, co-processor will be used\r\n";
    EXPECT_EQ(read_text(s.run.folder + "/FIRST.TXT"), started);
    EXPECT_EQ(s.out(), started);
    EXPECT_EQ(s.status(), "failed");
    EXPECT_NE(s.screen().find("MBBIOS not loaded for com port 1"), std::string::npos);
}

}  // namespace
