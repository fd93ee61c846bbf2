#include <gtest/gtest.h>
#include <cstring>
#include <sstream>
#include "tests/dos/fpu_probe.h"
#include "bench/host/dosbox.h"
#include "platform/host/pc.h"
#include "tests/dos/selfcheck_run.h"
#include "tests/support/state_reset.h"

using namespace bench;

// The host build has no coprocessor to probe: its state is never touched.
extern "C" void fpu_probe_load() {}
extern "C" void fpu_probe_dump(uint8_t* area) { std::memset(area, 0, 108); }

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

size_t count_prefix(const std::vector<std::string>& lines, const std::string& p)
{
    size_t n = 0;
    for (auto& l : lines) n += l.compare(0, p.size(), p) == 0;
    return n;
}

// Both floating-point paths of the DOS build, the coprocessor in the
// emulator and the integer multiply, give the shifts the host build gives.
TEST(SelfCheck, DosPathsMatchTheHostBuildCaseByCase)
{
    state_reset();
    selfcheck_run();
    auto want = lines_of(pc::s.out);

    DosboxRun run;
    run.folder = make_scenario_dir("selfchk");
    put_file(run.folder, dos_bin_dir() + "/SELFCHK.COM", "SELFCHK.COM");
    run.autoexec = {"SELFCHK.COM > OUT.TXT"};
    run.timeout_s = 90;
    auto r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;
    auto got = lines_of(read_text(run.folder + "/OUT.TXT"));

    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    // The run covered what it should: most random cases on the coprocessor
    // too, the estimator on both paths, the vector set handed back.
    EXPECT_GT(count_prefix(want, "X "), 300u);
    EXPECT_GT(count_prefix(want, "S "), 330u);
    EXPECT_EQ(count_prefix(want, "C "), 12u);
    EXPECT_EQ(want.end()[-3], "vectors changed 0");
    EXPECT_EQ(want.end()[-2], "coprocessor state disturbed 0");
    EXPECT_EQ(want.back(), "end");
}

}  // namespace
