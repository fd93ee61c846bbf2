#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "bench/host/dosbox.h"
#include "cli/options.h"
#include "platform/host/pc.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/freq_texts.h"

using namespace bench;

namespace {

std::string crlf(const std::string& s)
{
    std::string r;
    for (char c : s) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

// The help text as the host build prints it (checked byte for byte there).
std::string host_help()
{
    pc::reset();
    try {
        help();
    } catch (const pc::Exit&) {
    }
    return pc::s.out;
}

// Batch lines that leave "ok" in FILE when the last exit status was n.
std::string status_check(int n, const std::string& file)
{
    return "if errorlevel " + std::to_string(n) + " if not errorlevel " + std::to_string(n + 1) +
           " echo ok> " + file;
}

const char defaults_com[] = "com=1,4800,N,8,2";

// The settings CLIPROBE shows for the driver's initial state.
std::string defaults_shown(const std::string& cmd = "0")
{
    return "bflag=1 uflag=1 d_bnd=1 inv=0 it=0 attr=4E00 ui=400\r\n"
           "base=144000000,435000000 freq=144000000,435000000 old=144000000,435000000 if=0,0\r\n"
           "mode=4,4 vfo=0,0 " + std::string(defaults_com) + " cmd=" + cmd + "\r\n";
}

}  // namespace

// The shared table of bad base frequencies through both parsers of the
// DOS build: each one is refused with its message, the exit status counts
// them, and nothing of the state changes (the configuring instance posts
// nothing either). The DOS command line holds at most 127 characters, so
// the table goes in a few runs per parser.
TEST(CliInDosbox, BadBaseFrequenciesOfTheSharedTable)
{
    DosboxRun run;
    run.folder = make_scenario_dir("clifreq");
    ScenarioCleanup cleanup{run.folder};
    put_file(run.folder, dos_bin_dir() + "/CLIPROBE.COM", "CLIPROBE.COM");
    struct Run { std::string file; int rejected = 0; std::string want; };
    std::vector<Run> runs;
    int n = 0;
    for (const char* role : {"", "cfg "}) {
        std::string args;
        Run cur;
        auto flush = [&] {
            if (args.empty()) return;
            cur.file = "F" + std::to_string(n++) + ".TXT";
            run.autoexec.push_back("CLIPROBE.COM " + std::string(role) + args + "> " + cur.file);
            run.autoexec.push_back(status_check(cur.rejected, "S" + cur.file));
            cur.want += std::string(*role ? "\r\n" : "") + defaults_shown();
            runs.push_back(cur);
            args.clear();
            cur = Run{};
        };
        for (const BadFreq& f : bad_freqs) {
            const std::string arg = std::string(cur.rejected % 2 ? "/F2=" : "/f1=") + f.text;
            if (args.size() + arg.size() + 30 > 127) flush();
            args += arg + " ";
            ++cur.rejected;
            cur.want += "Error in parameter: " + arg + "\r\n";
        }
        flush();
    }
    const DosboxResult r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;
    for (const Run& x : runs) {
        SCOPED_TRACE(x.file);
        EXPECT_EQ(read_text(run.folder + "/" + x.file), x.want);
        EXPECT_EQ(read_text(run.folder + "/S" + x.file), "ok\r\n") << x.rejected << " rejected";
    }
}

// The parsers as the DOS build compiles them, with DOS's own output path and
// exit status: installer options, rejections, the help text, and the
// configuring instance against a copy that never answers.
TEST(CliInDosbox, ParsersOfTheDosBuild)
{
    DosboxRun run;
    run.folder = make_scenario_dir("cli");
    put_file(run.folder, dos_bin_dir() + "/CLIPROBE.COM", "CLIPROBE.COM");
    run.autoexec = {
        "CLIPROBE.COM /F1=4294901759 /sp=32768 /PA=E /i1=2147483648 /ui=0000000000000400 /vs=1 /ms=65539 /b& /mo > A.TXT",
        status_check(0, "SA.TXT"),
        "CLIPROBE.COM /nt /ba=2 /l1=5 ba=2 > B.TXT",
        status_check(3, "SB.TXT"),
        "CLIPROBE.COM /po=2 /? /f2=1 > C.TXT",
        status_check(1, "SC.TXT"),
        "CLIPROBE.COM cfg /f1=145000000 /mm=2 /co /ba=5 > D.TXT",
        status_check(1, "SD.TXT"),
    };
    const DosboxResult r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(read_text(run.folder + "/A.TXT"),
              "bflag=2 uflag=1 d_bnd=1 inv=0 it=0 attr=700 ui=40\r\n"
              "base=4294901759,435000000 freq=4294901759,435000000 old=4294901759,435000000 if=2147483648,0\r\n"
              "mode=4,3 vfo=1,0 com=1,-32768,e,8,2 cmd=0\r\n");
    EXPECT_EQ(read_text(run.folder + "/B.TXT"),
              "Error in parameter: /nt\r\n"
              "Error in parameter: /l1=5\r\n"
              "Error in parameter: ba=2\r\n"
              "bflag=2 uflag=1 d_bnd=1 inv=0 it=0 attr=4E00 ui=400\r\n"
              "base=144000000,435000000 freq=144000000,435000000 old=144000000,435000000 if=0,0\r\n"
              "mode=4,4 vfo=0,0 " + std::string(defaults_com) + " cmd=0\r\n");
    EXPECT_EQ(read_text(run.folder + "/C.TXT"), crlf(host_help()));
    // The base frequency is stored although nothing answers; the forced
    // update has replaced the resync in the slot.
    EXPECT_EQ(read_text(run.folder + "/D.TXT"),
              "Sintrova not responding to frequency change"
              "Error in parameter: /co co\r\n"
              "\r\n"
              "bflag=1 uflag=1 d_bnd=1 inv=0 it=0 attr=4E00 ui=400\r\n"
              "base=145000000,435000000 freq=144000000,435000000 old=144000000,435000000 if=0,0\r\n"
              "mode=2,4 vfo=0,0 " + std::string(defaults_com) + " cmd=24\r\n");
    for (const char* f : {"/SA.TXT", "/SB.TXT", "/SC.TXT", "/SD.TXT"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(read_text(run.folder + f), "ok\r\n");
    }
}
