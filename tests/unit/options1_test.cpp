#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "cli/options.h"
#include "platform/host/pc.h"
#include "tests/support/freq_texts.h"
#include "tests/support/state_reset.h"

namespace {

struct Accepted {
    const char* pre;    // applied first (nullptr: none), so later-wins shows
    const char* arg;
    void (*check)();
};

void band1_is(uint32_t hz)
{
    EXPECT_EQ(st.base_freq[0], hz);
    EXPECT_EQ(st.freq[0], hz);
    EXPECT_EQ(st.old_freq[0], hz);
}

const Accepted accepted[] = {
    // Key matching: prefix either way, case ignored, two characters decide.
    {nullptr, "/BA=2", [] { EXPECT_EQ(st.bflag, 2); }},
    {nullptr, "-ba=2", [] { EXPECT_EQ(st.bflag, 2); }},
    {nullptr, "/bandwidth=2", [] { EXPECT_EQ(st.bflag, 2); }},
    {nullptr, "/ba-3", [] { EXPECT_EQ(st.bflag, 3); }},
    {nullptr, "/ba=0", [] { EXPECT_EQ(st.bflag, 0); }},
    {nullptr, "/ba=65537", [] { EXPECT_EQ(st.bflag, 1); }},
    {nullptr, "/b&", [] { EXPECT_EQ(st.bflag, 2); }},
    {nullptr, "/b1", [] { EXPECT_EQ(st.bflag, 0); }},
    {"/b1", "/b2", [] { EXPECT_EQ(st.bflag, 1); }},
    {nullptr, "/b0", [] { EXPECT_EQ(st.bflag, 3); }},
    // Keys without a value ignore one.
    {"/mo", "/co=1", [] { EXPECT_EQ(st.attr, 0x4E00); }},
    {nullptr, "/MOno", [] { EXPECT_EQ(st.attr, 0x0700); }},
    {nullptr, "/d1", [] { EXPECT_EQ(st.d_bnd, 0); }},
    {"/d1", "/d2", [] { EXPECT_EQ(st.d_bnd, 1); }},
    {nullptr, "/in", [] { EXPECT_EQ(st.invflag, 1); }},
    {"/invert", "/ninvert", [] { EXPECT_EQ(st.invflag, 0); }},
    {nullptr, "/ITransp", [] { EXPECT_EQ(st.itflag, 1); }},
    {nullptr, "/nu", [] { EXPECT_EQ(st.uflag, 0); }},
    {"/nu", "/update=no", [] { EXPECT_EQ(st.uflag, 1); }},
    // Serial settings, 8-bit fields keep the low byte.
    {nullptr, "/da=7", [] { EXPECT_EQ(st.com.databits, 7); }},
    {nullptr, "/dabble=7", [] { EXPECT_EQ(st.com.databits, 7); }},
    {nullptr, "/data=263", [] { EXPECT_EQ(st.com.databits, 7); }},
    {nullptr, "/po=2", [] { EXPECT_EQ(st.com.port, 2); }},
    {nullptr, "/port=257", [] { EXPECT_EQ(st.com.port, 1); }},
    {nullptr, "/st=1", [] { EXPECT_EQ(st.com.stopbits, 1); }},
    {nullptr, "/PA=E", [] { EXPECT_EQ(st.com.parity, 'e'); }},
    {nullptr, "/parity=Odd", [] { EXPECT_EQ(st.com.parity, 'o'); }},
    // Speed: the low 16 bits as a signed number, widened.
    {nullptr, "/sp=9600", [] { EXPECT_EQ(st.com.speed, 9600); }},
    {nullptr, "/sp=1200baud", [] { EXPECT_EQ(st.com.speed, 1200); }},
    {nullptr, "/sp=32768", [] { EXPECT_EQ(st.com.speed, -32768); }},
    {nullptr, "/sp=65535", [] { EXPECT_EQ(st.com.speed, -1); }},
    {nullptr, "/sp=70000", [] { EXPECT_EQ(st.com.speed, 70000 - 65536); }},
    // Frequencies: all three fields of the band, unsigned 32-bit.
    {nullptr, "/f1=145000000", [] { band1_is(145000000u); }},
    {nullptr, "/F1=4294901759", [] { band1_is(4294901759u); }},
    {nullptr, "/f1=2147483648", [] { band1_is(2147483648u); }},
    {nullptr, "/f2=437000000", [] {
         EXPECT_EQ(st.base_freq[1], 437000000u);
         EXPECT_EQ(st.freq[1], 437000000u);
         EXPECT_EQ(st.old_freq[1], 437000000u);
         EXPECT_EQ(st.base_freq[0], 144000000u);
     }},
    // Only the first 19 characters count.
    {nullptr, "/f1=00000014590000012", [] { band1_is(145900000u); }},
    {nullptr, "/ui=0000000000000400", [] { EXPECT_EQ(st.interval, 40); }},
    // IF: the minus ends the key unless it follows the "=" (then it is
    // refused: the IF table below).
    {nullptr, "/i1-145000000", [] { EXPECT_EQ(st.IF[0], 145000000u); }},
    {nullptr, "/i2=145000000", [] { EXPECT_EQ(st.IF[1], 145000000u); EXPECT_EQ(st.IF[0], 0u); }},
    {nullptr, "/i1=3000000000", [] { EXPECT_EQ(st.IF[0], 3000000000u); }},
    {"/i1=145000000", "/i1=abc", [] { EXPECT_EQ(st.IF[0], 0u); }},   // no number: none
    // Modes and VFOs: "mm" and "vs" are band 1, "ms" and "vm" band 2.
    {nullptr, "/mm=2", [] { EXPECT_EQ(st.mode[0], 2); EXPECT_EQ(st.mode[1], 4); }},
    {nullptr, "/msub=65539", [] { EXPECT_EQ(st.mode[1], 3); EXPECT_EQ(st.mode[0], 4); }},
    {nullptr, "/mm=-1", [] { EXPECT_EQ(st.mode[0], -1); }},
    {nullptr, "/vs=1", [] { EXPECT_EQ(st.vfo[0], 1); EXPECT_EQ(st.vfo[1], 0); }},
    {nullptr, "/vm=1", [] { EXPECT_EQ(st.vfo[1], 1); EXPECT_EQ(st.vfo[0], 0); }},
    {nullptr, "/UInterval=18", [] { EXPECT_EQ(st.interval, 18); }},
    // A value that is not a number reads as 0, silently.
    {nullptr, "/ui=abc", [] { EXPECT_EQ(st.interval, 0); }},
    {nullptr, "/ui==5", [] { EXPECT_EQ(st.interval, 0); }},
};

TEST(Options1, AcceptedArgumentsSetTheirField)
{
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.arg);
        state_reset();
        if (c.pre) {
            ASSERT_EQ(options1(c.pre), 0);
        }
        EXPECT_EQ(options1(c.arg), 0);
        c.check();
        EXPECT_EQ(pc::s.out, "");
    }
}

const char* const rejected[] = {
    "ba=2",            // no prefix
    "?",               // no prefix, so no help either
    "",
    "/", "-=", "//", "/-\r\n", // only separators: no key
    "/b", "/x",        // one-character keys
    "/zz=1", "/xyzzy",
    "/nt", "/l1=5", "/L2=5", "/vfos", "/Ntransp", // named by the help text only
    "/ba", "/f1", "/pa", "/sp", "/ui=\r\n", // a value is needed and missing
    "/ba=4", "/ba=-1", "/ba=65535", // no band letter for these
    "/ZZ=0000000000000000000001", // longer than the working copy
    "/f1=1234567890123456789", // its first 19 characters: above 2^32 - 1
};

TEST(Options1, RejectedArgumentsAreNamedAsTypedAndChangeNothing)
{
    for (const char* arg : rejected) {
        SCOPED_TRACE(arg);
        state_reset();
        const drvstate before = st;
        EXPECT_EQ(options1(arg), 1);
        EXPECT_EQ(pc::s.out, std::string("Error in parameter: ") + arg + "\n");
        EXPECT_EQ(std::memcmp(&before, &st, sizeof st), 0);
    }
}

// A base frequency the driver would refuse later is refused as an option
// already, for either band, and changes nothing; the good ones are taken
// as they are read.
TEST(Options1, BaseFrequenciesOfTheSharedTable)
{
    for (const char* key : {"/f1=", "/F2="}) {
        const int b = key[2] - '1';
        for (const BadFreq& f : bad_freqs) {
            const std::string arg = std::string(key) + f.text;
            SCOPED_TRACE(arg + ": " + f.why);
            state_reset();
            const drvstate before = st;
            EXPECT_EQ(options1(arg.c_str()), 1);
            EXPECT_EQ(pc::s.out, "Error in parameter: " + arg + "\n");
            EXPECT_EQ(std::memcmp(&before, &st, sizeof st), 0);
        }
        for (const GoodFreq& f : good_freqs) {
            const std::string arg = std::string(key) + f.text;
            SCOPED_TRACE(arg);
            state_reset();
            EXPECT_EQ(options1(arg.c_str()), 0);
            EXPECT_EQ(st.base_freq[b], f.hz);
            EXPECT_EQ(st.freq[b], f.hz);
            EXPECT_EQ(st.old_freq[b], f.hz);
            EXPECT_EQ(pc::s.out, "");
        }
    }
}

// An IF that no frequency could be sent with is refused, for either band,
// and changes nothing; the others are stored as they are read.
TEST(Options1, IntermediateFrequenciesOfTheSharedTable)
{
    for (const char* key : {"/i1=", "/I2="}) {
        const int b = key[2] - '1';
        for (const IfText& f : if_texts) {
            const std::string arg = std::string(key) + f.text;
            SCOPED_TRACE(arg + ": " + f.why);
            state_reset();
            st.IF[b] = 455000;   // an earlier /i option
            const drvstate before = st;
            EXPECT_EQ(options1(arg.c_str()), f.taken ? 0 : 1);
            if (f.taken) {
                EXPECT_EQ(st.IF[b], f.hz);
                EXPECT_EQ(pc::s.out, "");
            } else {
                EXPECT_EQ(pc::s.out, "Error in parameter: " + arg + "\n");
                EXPECT_EQ(std::memcmp(&before, &st, sizeof st), 0);
            }
            EXPECT_EQ(st.IF[1 - b], 0u);
        }
    }
}

// main hands over every argument; each rejection is reported on its own
// line and the accepted ones around them stay applied.
TEST(Options1, EveryArgumentIsHandledAndTheLaterOneWins)
{
    state_reset();
    const char* args[] = {"/f1=145000000", "/nt", "/po=2", "/l1=5", "/F1=146000000", "/q"};
    int16_t sum = 0;
    for (const char* a : args) sum = (int16_t)(sum + options1(a));
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(pc::s.out,
              "Error in parameter: /nt\n"
              "Error in parameter: /l1=5\n"
              "Error in parameter: /q\n");
    EXPECT_EQ(st.base_freq[0], 146000000u);
    EXPECT_EQ(st.com.port, 2);
}

TEST(Options1, ArgumentTextIsNotChanged)
{
    state_reset();
    char arg[] = "/PA=E/x-y=z with more than nineteen";
    const std::string copy = arg;
    EXPECT_EQ(options1(arg), 0);
    EXPECT_EQ(std::string(arg), copy);
    EXPECT_EQ(st.com.parity, 'e');
}

}  // namespace
