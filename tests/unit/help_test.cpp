/*
 * Checks the help that the installer prints for a "?" argument. `options1` prints the text and
 * then ends the program, which on the host platform arrives as a `pc::Exit` exception; the tests
 * catch it, then compare the captured output and the status. The captured output and the options
 * live in global state, so a test resets that before it starts.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "cli/options.h"
#include "platform/host/pc.h"
#include "tests/support/state_reset.h"

namespace {

// Compared byte for byte, so the tabs, the padding and the final newline all count.
const char expected_help[] =
    "format: [-,/][aaaa][=bbbb]                 Default values :\n"
    "\t\t\t\t\t       \n"
    "[BA=<x>             = band to update       (/ba=2)\n"
    "[DAta=<x>]          = comm port databits   (/da=8)\n"
    "[D1 | D2]           = display band         (/d2)\n"
    "[F1=<xxxxxxxxx>]    = freq -> band 1       (/f1=145000000)\n"
    "[F2=<xxxxxxxxx>]    = freq -> band 2       (/f2=437000000)\n"
    "[I1=<xxxxxxxxx>]    = IF -> band 1         (/i1=0)\n"
    "[I2=<xxxxxxxxx>]    = IF -> band 2         (/i2=0)\n"
    "[INvert | NInvert]  = invert offset        (/ni)\n"
    "[Ntransp | ITransp] = inverting transponder(/nt)\n"
    "[L1=<x>]            = band 1 freq length   (/l1=5);\n"
    "[L2=<x>]            = band 2 freq length   (/l2=5);\n"
    "[Mono | Color]      = monochrome mode      (/co)\n"
    "[MSub]              = mode sub vfo         (/ms=4)\n"
    "[MMain]             = mode main vfo        (/mm=4)\n"
    "[PArity=<c>]        = comm port parity     (/pa=N)\n"
    "[POrt=<x>]          = comm port number     (/po=1)\n"
    "[SPeed=<xxxx>]      = comm port speed      (/sp=4800)\n"
    "[VFos | MS-MainSub] = band function        (/ms)\n"
    "[STop=<x>]          = comm port stopbits   (/st=2)\n"
    "[UPdate | NUpdate]  = turn on/off updating (/nu)\n"
    "[UInterval=<xx>]    = update interval      (/ui=400)\n"
    "[VS=<xx>]           = use vfo A/B          (/vs=0)\n"
    "[VM=<xx>]           = use vfo A/B          (/vm=0)\n";

// Runs one installer argument that must end the program; returns the status.
int exit_status_of(const char* arg)
{
    // A resident exit would leave the program installed, so asking for help must not produce one.
    try {
        options1(arg);
    } catch (const pc::Exit& e) {
        EXPECT_FALSE(e.resident);
        return e.status;
    }
    // Reached when the argument did not end the program; -1 cannot pass for the expected status 1.
    ADD_FAILURE() << arg << " returned";
    return -1;
}

// `getline` drops the newlines, and a final one adds no empty line, so the count equals the number
// of printed lines.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(Help, QuestionMarkPrintsTheTextAndEndsWithStatusOne)
{
    // Either prefix works, a doubled slash is accepted, and text after the "?" makes no
    // difference.
    for (const char* arg : {"/?", "-?", "/?xyz", "//?"}) {
        SCOPED_TRACE(arg);
        state_reset();
        EXPECT_EQ(exit_status_of(arg), 1);
        EXPECT_EQ(pc::s.out, expected_help);
    }
}

TEST(Help, TextLayout)
{
    state_reset();
    exit_status_of("/?");
    const std::vector<std::string> lines = lines_of(pc::s.out);
    // Must stop the test on a mismatch, as the fixed indexes below rely on these lines being
    // there.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(pc::s.out.back(), '\n');
    EXPECT_EQ(lines[0].find("Default values :"), 43u);
    EXPECT_EQ(lines[1], "\t\t\t\t\t       ");
    EXPECT_EQ(lines[2].find(']'), std::string::npos);
    // Starts after the heading and the tab line. The equals sign stands in column 20 and the
    // default's bracket in column 43, counted from 0, right under "Default values :".
    for (size_t i = 2; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].substr(19, 3), " = ");
        EXPECT_EQ(lines[i][43], '(');
    }
}

// Options before the "?" are applied (and their errors reported) first;
// nothing after it is looked at.
TEST(Help, EndsTheCommandLineWhereItStands)
{
    state_reset();
    const char* args[] = {"/f1=145000000", "/bad", "/?", "/f2=1"};
    int status = -1;
    try {
        // One `try` surrounds the whole loop, so the exit at "/?" leaves it and "/f2=1" is never
        // passed on. Band 2 therefore keeps its 435000000 from the reset, while "/f1" has already
        // taken effect.
        for (const char* a : args) options1(a);
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(pc::s.out, std::string("Error in parameter: /bad\n") + expected_help);
    EXPECT_EQ(st.base_freq[0], 145000000u);
    EXPECT_EQ(st.base_freq[1], 435000000u);
}

}  // namespace
