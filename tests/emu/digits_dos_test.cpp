// The work pass's digit routines: the DOS build's unrolled assembly in the
// emulator gives, cell for cell and digit for digit, what the host build's
// loops give; and those give the field the display is to show.
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>
#include "bench/host/dosbox.h"
#include "platform/host/pc.h"
#include "tests/dos/digits_run.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/state_reset.h"

using namespace bench;

namespace {

// Takes one '\r' off each line's end, so text with CR LF and text with LF alone give equal lines.
// An empty line is kept; a final newline adds no extra one.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// The characters of an "F" line's fourteen cells: the field with one
// cell either side.
std::string field_text(const std::string& line)
{
    std::istringstream in(line);
    // The first three words are read only to step past them. Of each hex cell just the low byte is
    // kept, so 072A would give '*'.
    std::string f, v, sign, cell, text;
    in >> f >> v >> sign;
    while (in >> cell) text += (char)(std::stoul(cell, nullptr, 16) & 0xFF);
    return text;
}

// The blank after each word makes value and sign match whole: "F 0 1 " can't find a line for
// another value that merely starts with 0. A value with no line gives "(none)", which equals no
// expected field, so the test fails.
std::string field_of(const std::vector<std::string>& lines, const std::string& v, const std::string& sign)
{
    for (const auto& l : lines)
        if (l.rfind("F " + v + " " + sign + " ", 0) == 0) return field_text(l);
    return "(none)";
}

TEST(Digits, HostLoopsGiveTheDisplayedFields)
{
    state_reset();
    digits_run();
    const auto got = lines_of(pc::s.out);
    // With sign 1 the value is read as signed: FFFFFD74 is -652, with sign 0 it is 4294966644. For
    // 80000000 the ten digits and two dots fill all twelve cells, so no minus sign is expected.
    const std::pair<std::string, std::string> fields[] = {
        {"F 0 1", "*    .   .  0*"},           {"F 0 0", "*    .   .  0*"},
        {"F 19ED92C0 0", "* 435.000.000*"},    {"F 19ED92C0 1", "* 435.000.000*"},
        {"F FFFFFD74 1", "*    .  -.652*"},    {"F FFFFFD74 0", "*4294.966.644*"},
        {"F FFFFFFFF 1", "*    .   . -1*"},    {"F FFFFFFFF 0", "*4294.967.295*"},
        {"F C4653601 1", "*-999.999.999*"},    {"F 80000000 1", "*2147.483.648*"},
        {"F 3E8 0", "*    .  1.000*"},         {"F 3B9ACA00 0", "*1000.000.000*"},
    };
    for (const auto& [key, want] : fields) {
        std::istringstream k(key);
        std::string f, v, sign;
        k >> f >> v >> sign;
        EXPECT_EQ(field_of(got, v, sign), want) << key;
    }
    // These match whole lines: ten digits, padded with leading zeros.
    EXPECT_NE(std::find(got.begin(), got.end(), "D FFFFFFFF 4294967295"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "D 0 0000000000"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "D 19ED92C0 0435000000"), got.end());
}

TEST(Digits, DosBuildMatchesTheHostBuildLineByLine)
{
    state_reset();
    digits_run();
    const auto want = lines_of(pc::s.out);

    DosboxRun run;
    run.folder = make_scenario_dir("digitchk");
    ScenarioCleanup cleanup{run.folder};
    put_file(run.folder, dos_bin_dir() + "/DIGITCHK.COM", "DIGITCHK.COM");
    run.autoexec = {"DIGITCHK.COM > OUT.TXT"};
    run.timeout_s = 60;
    auto r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;
    const auto got = lines_of(read_text(run.folder + "/OUT.TXT"));
    // Must stop the test on a mismatch, as the loop indexes got by want's length.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

}  // namespace
