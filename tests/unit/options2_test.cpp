#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>
#include "cli/options.h"
#include "core/commands.h"
#include "platform/host/pc.h"
#include "tests/support/freq_texts.h"
#include "tests/support/state_reset.h"

namespace {

// The resident copy: the driver state's bytes at its own segment, reached
// the way main points the references at it. Its work passes are faked at
// the pauses of the configuring instance: once a command has sat in the
// slot for `ack_after` pauses, the fake executes it and clears the slot.
const uint16_t RES_SEG = 0x5000;
const int NEVER = -1;

struct Executed {
    uint8_t code;
    uint32_t base_freq[2];   // as the executing pass found them
};

struct Resident {
    int ack_after = 1;
    int acks_left = 1000;    // commands it executes before it stops answering
    int waited = 0;          // pauses the current command has waited
    std::vector<Executed> executed;
};

Resident res;

uint8_t* image() { return pc::mem + RES_SEG * 16; }

drvstate resident_state()
{
    drvstate d;
    std::memcpy(&d, image(), sizeof d);
    return d;
}

void put_resident_state(const drvstate& d) { std::memcpy(image(), &d, sizeof d); }

void resident_pass()
{
    drvstate d = resident_state();
    if (d.upd_command == 0) return;
    if (res.ack_after == NEVER || res.acks_left == 0 || ++res.waited < res.ack_after) return;
    res.executed.push_back({d.upd_command, {d.base_freq[0], d.base_freq[1]}});
    switch (d.upd_command) {
    case CMD_UPDATE_BAND1: d.bflag = 0; break;
    case CMD_UPDATE_BAND2: d.bflag = 1; break;
    case CMD_UPDATE_BOTH: d.bflag = 2; break;
    case CMD_TOGGLE_UPDATE: d.uflag = !d.uflag; d.osflag = 0; break;
    default: break;   // resync and forced updates touch no field seen here
    }
    d.upd_command = 0;
    put_resident_state(d);
    res.waited = 0;
    --res.acks_left;
}

void start(int ack_after)
{
    state_reset();
    res = Resident{};
    res.ack_after = ack_after;
    put_resident_state(st);
    bf_ptr = far_of(RES_SEG, &st.base_freq);
    mm_ptr = far_of(RES_SEG, &st.mode);
    uflag_ptr = far_of(RES_SEG, &st.uflag);
    cmd_ptr = far_of(RES_SEG, &st.upd_command);
    pc::s.on_pause = [](uint16_t) { resident_pass(); };
}

std::vector<uint8_t> codes()
{
    std::vector<uint8_t> c;
    for (const Executed& e : res.executed) c.push_back(e.code);
    return c;
}

// The resident copy differs from `want` nowhere.
void expect_resident(const drvstate& want)
{
    const drvstate got = resident_state();
    const uint8_t* a = (const uint8_t*)&got;
    const uint8_t* b = (const uint8_t*)&want;
    for (size_t i = 0; i < sizeof got; ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << "resident state differs at offset " << i;
            return;
        }
}

TEST(Waitcmd, TakesTheAcknowledgementWithinTenPauses)
{
    struct Case { int ack_after; bool acked; size_t pauses; };
    const Case cases[] = {{1, true, 1}, {2, true, 2}, {10, true, 10}, {11, false, 10}, {NEVER, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ack_after);
        start(c.ack_after);
        far_wr8(cmd_ptr, CMD_TOGGLE_UPDATE);
        EXPECT_EQ(waitcmd(), c.acked);
        EXPECT_EQ(pc::s.pauses, std::vector<uint16_t>(c.pauses, 100));
        EXPECT_EQ(far_rd8(cmd_ptr), c.acked ? 0 : CMD_TOGGLE_UPDATE);
    }
}

TEST(Waitcmd, EmptySlotNeedsNoPause)
{
    start(1);
    EXPECT_TRUE(waitcmd());
    EXPECT_TRUE(pc::s.pauses.empty());
}

struct Case {
    const char* arg;
    std::vector<uint8_t> executed;
    std::string out;
    void (*change)(drvstate&);   // what the resident copy must show afterwards
};

void nothing(drvstate&) {}

const Case responsive[] = {
    {"/ba=1", {CMD_UPDATE_BAND2}, "", [](drvstate& d) { d.bflag = 1; }},
    {"/ba=0", {CMD_UPDATE_BAND1}, "", [](drvstate& d) { d.bflag = 0; }},
    {"/BA=2", {CMD_UPDATE_BOTH}, "", [](drvstate& d) { d.bflag = 2; }},
    {"-bands=1", {CMD_UPDATE_BAND2}, "", [](drvstate& d) { d.bflag = 1; }},
    {"/BA=65536", {CMD_UPDATE_BAND1}, "", [](drvstate& d) { d.bflag = 0; }},
    {"/ba=5", {}, "", nothing},
    {"/ba=-1", {}, "", nothing},
    {"/f1=145000000", {CMD_RESYNC_BAND1, CMD_FORCE_A}, "Base frequency 1 is now 145000000\n",
     [](drvstate& d) { d.base_freq[0] = 145000000u; }},
    {"/F2=437000000", {CMD_RESYNC_BAND2, CMD_FORCE_B}, "Base frequency 2 is now 437000000\n",
     [](drvstate& d) { d.base_freq[1] = 437000000u; }},
    {"/f1=+146000000", {CMD_RESYNC_BAND1, CMD_FORCE_A}, "Base frequency 1 is now +146000000\n",
     [](drvstate& d) { d.base_freq[0] = 146000000u; }},
    {"-MM=2", {}, "", [](drvstate& d) { d.mode[0] = 2; }},
    {"/msub=65541", {}, "", [](drvstate& d) { d.mode[1] = 5; }},
    {"/mm=-3", {}, "", [](drvstate& d) { d.mode[0] = -3; }},
    {"/up", {CMD_TOGGLE_UPDATE}, "", [](drvstate& d) { d.uflag = 0; }},
    {"/UPdate=ignored", {CMD_TOGGLE_UPDATE}, "", [](drvstate& d) { d.uflag = 0; }},
};

TEST(Options2, AcceptedArgumentsAgainstAResponsiveCopy)
{
    for (const Case& c : responsive) {
        SCOPED_TRACE(c.arg);
        start(2);
        drvstate want = resident_state();
        c.change(want);
        EXPECT_EQ(options2(c.arg), 0);
        EXPECT_EQ(pc::s.out, c.out);
        EXPECT_EQ(codes(), c.executed);
        expect_resident(want);
        if (c.executed.empty()) {
            EXPECT_TRUE(pc::s.pauses.empty());
        }
    }
}

// The executing pass must already see the new base frequency.
TEST(Options2, BaseFrequencyIsStoredBeforeItsCommands)
{
    start(1);
    options2("/f2=436000000");
    ASSERT_EQ(res.executed.size(), 2u);
    for (const Executed& e : res.executed) {
        EXPECT_EQ(e.base_freq[1], 436000000u);
        EXPECT_EQ(e.base_freq[0], 144000000u);
    }
}

TEST(Options2, UpdateGivenTwiceEndsWhereItBegan)
{
    start(1);
    EXPECT_EQ(options2("/up"), 0);
    EXPECT_EQ(options2("/up"), 0);
    EXPECT_EQ(codes(), (std::vector<uint8_t>{CMD_TOGGLE_UPDATE, CMD_TOGGLE_UPDATE}));
    EXPECT_EQ(resident_state().uflag, 1);
}

struct Rejected {
    const char* arg;
    const char* key;   // nullptr: the one-part message
};

const Rejected rejected[] = {
    {"ba=1", nullptr},
    {"/", nullptr}, {"-=", nullptr},   // no key
    {"/b", nullptr}, {"/bx=1", nullptr}, {"/b1", nullptr},
    {"/m", nullptr}, {"/mo", nullptr}, {"/mx=1", nullptr},
    {"/f", nullptr}, {"/f3=1", nullptr},
    {"/ba", nullptr}, {"/f1", nullptr}, {"/mm", nullptr}, {"/ms=\r\n", nullptr}, // value missing
    // A value of eleven characters or more leaves only the key's first one.
    {"/f1=12345678901", nullptr},
    {"/F1=145000000Hz", nullptr},
    {"/ba=00000000001", nullptr},
    {"/up=12345678901", "u"},
    {"/UPdate=abcdefghijkl", "u"},
    {"/u", "u"}, {"/ux", "ux"},
    {"/?", "?"}, {"/co", "co"}, {"/CO=1", "co"}, {"/zz=1", "zz"},
    {"-nu", "nu"}, {"/d1", "d1"},
};

TEST(Options2, RejectedArgumentsPostAndStoreNothing)
{
    for (const Rejected& c : rejected) {
        SCOPED_TRACE(c.arg);
        start(1);
        const drvstate before = resident_state();
        EXPECT_EQ(options2(c.arg), 1);
        const std::string msg = c.key ? std::string(c.arg) + " " + c.key : std::string(c.arg);
        EXPECT_EQ(pc::s.out, "Error in parameter: " + msg + "\n");
        expect_resident(before);
        EXPECT_TRUE(pc::s.pauses.empty());
    }
}

// A base frequency the resident copy must not take is refused before
// anything is stored or posted; the good ones of the same table go through
// resync and forced update as usual.
TEST(Options2, BaseFrequenciesOfTheSharedTable)
{
    for (const char* key : {"/F1=", "/f2="}) {
        const int b = key[2] - '1';
        for (const BadFreq& f : bad_freqs) {
            const std::string arg = std::string(key) + f.text;
            SCOPED_TRACE(arg + ": " + f.why);
            start(1);
            const drvstate before = resident_state();
            EXPECT_EQ(options2(arg.c_str()), 1);
            EXPECT_EQ(pc::s.out, "Error in parameter: " + arg + "\n");
            expect_resident(before);
            EXPECT_TRUE(pc::s.pauses.empty());
        }
        for (const GoodFreq& f : good_freqs) {
            const std::string arg = std::string(key) + f.text;
            SCOPED_TRACE(arg);
            start(1);
            EXPECT_EQ(options2(arg.c_str()), 0);
            EXPECT_EQ(resident_state().base_freq[b], f.hz);
            const std::vector<uint8_t> want = {b ? CMD_RESYNC_BAND2 : CMD_RESYNC_BAND1,
                                               b ? CMD_FORCE_B : CMD_FORCE_A};
            EXPECT_EQ(codes(), want);
        }
    }
}

// With an IF the frequency sent is the new base frequency less the IF
// offset the resident copy worked out at installation: it must not wrap
// either. Band 2 installed at 435 MHz with an IF of 145 MHz, and a band at
// 2.4 GHz with an IF of 144 MHz, whose IF offset does not fit the signed
// field.
TEST(Options2, BaseFrequencyWithAnIntermediateFrequency)
{
    struct Case { uint32_t base0; int32_t if_hz; const char* arg; bool taken; } cases[] = {
        {435000000u, 145000000, "/f2=435300000", true},     // sends 145.3 MHz
        {435000000u, 145000000, "/f2=290065537", true},     // sends 65537 Hz
        {435000000u, 145000000, "/f2=290065536", false},    // the shift could take it to 0
        {435000000u, 145000000, "/f2=100000000", false},    // would send -190 MHz
        {2400000000u, 144000000, "/f2=2400100000", true},   // sends 144.1 MHz
        {2400000000u, 144000000, "/f2=240000000", false},   // a digit short: below 0
        {144000000u, 150000000, "/f2=145000000", true},     // IF above the band: sends 151 MHz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        start(1);
        drvstate d = resident_state();
        d.base_freq[1] = c.base0;
        d.IF[1] = c.if_hz;
        d.IF_offset[1] = (int32_t)(c.base0 - (uint32_t)c.if_hz);   // as main works it out
        put_resident_state(d);
        EXPECT_EQ(options2(c.arg), c.taken ? 0 : 1);
        EXPECT_EQ(resident_state().base_freq[1], c.taken ? (uint32_t)std::stoul(c.arg + 4) : c.base0);
    }
}

// DOS kept busy: no pass runs. Each wait lasts its ten pauses, the forced
// update replaces the pending resync, and the message has no line end.
TEST(Options2, FrequencyChangeAgainstACopyThatNeverAnswers)
{
    start(NEVER);
    EXPECT_EQ(options2("/f1=145000000"), 0);
    EXPECT_EQ(options2("/co"), 1);
    EXPECT_EQ(pc::s.out,
              "Sintrova not responding to frequency change"
              "Error in parameter: /co co\n");
    EXPECT_EQ(resident_state().base_freq[0], 145000000u);
    EXPECT_EQ(resident_state().upd_command, CMD_FORCE_A);
    EXPECT_EQ(pc::s.pauses, std::vector<uint16_t>(20, 100));
}

TEST(Options2, UnansweredCommandsStayPendingSilently)
{
    for (const char* arg : {"/ba=1", "/up"}) {
        SCOPED_TRACE(arg);
        start(NEVER);
        EXPECT_EQ(options2(arg), 0);
        EXPECT_EQ(pc::s.out, "");
        EXPECT_NE(resident_state().upd_command, 0);
        EXPECT_EQ(pc::s.pauses.size(), 10u);
    }
}

// Only the resync is reported; the forced update's wait is not.
TEST(Options2, UnansweredForcedUpdateIsNotReported)
{
    start(3);
    res.acks_left = 1;
    EXPECT_EQ(options2("/f2=436000000"), 0);
    EXPECT_EQ(pc::s.out, "Base frequency 2 is now 436000000\n");
    EXPECT_EQ(codes(), std::vector<uint8_t>{CMD_RESYNC_BAND2});
    EXPECT_EQ(resident_state().upd_command, CMD_FORCE_B);
    EXPECT_EQ(pc::s.pauses.size(), 3u + 10u);
}

}  // namespace
