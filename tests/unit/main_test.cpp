// main in both roles on the simulated PC. The option parsers and the link
// start-up are replaced here by recorders, so these cases see exactly what
// main hands them and in which order.
#include <gtest/gtest.h>
#include <cstddef>
#include <set>
#include <string>
#include <vector>
#include "cli/options.h"
#include "core/commands.h"
#include "core/state.h"
#include "resident/platform/entries.h"
#include "platform/farmem.h"
#include "resident/platform/host/entries.h"
#include "platform/host/pc.h"
#include "platform/vectors.h"
#include "resident/main.h"
#include "resident/setupcom.h"
#include "tests/support/state_reset.h"

// Recorders in place of the parsers and the link start-up.
namespace {
// Each parser replacement keeps the arguments it was given, in call order. Which list fills up
// also shows the role main took: opts1 during an installation, opts2 when it configures a copy
// that is already resident.
std::vector<std::string> opts1, opts2;
// Matched against the whole argument text. Both parser replacements return 1 for a member of this
// set and 0 for everything else.
std::set<std::string> rejected;
std::string mono_colour_arg = "/colour";
int setupcom_calls = 0;
}  // namespace

// Defined outside the unnamed namespace, like the functions below, because main must link against
// them. A configuring start fills them in, and the tests read them back.
FarAddr cmd_ptr, bf_ptr, mm_ptr, uflag_ptr, ft_ptr, com_ptr;
int16_t options1(const char* arg)
{
    // Recorded before the verdict, so a rejected argument shows up in the list as well.
    opts1.push_back(arg);
    // Acts as a colour option that writes the attribute during parsing. The monochrome test needs
    // it to see whether main overrides the attribute afterwards.
    if (arg == mono_colour_arg) st.attr = 0x1F00;
    return rejected.count(arg) ? 1 : 0;
}
int16_t options1_done() { return 0; }
int16_t options2(const char* arg)
{
    opts2.push_back(arg);
    return rejected.count(arg) ? 1 : 0;
}
void setupcom() { ++setupcom_calls; }

namespace {

// How a run of main ended. A plain return sets only the status, so resident stays false and
// paragraphs 0; the -1 is a value no test expects, so it cannot pass for a real status.
struct Ended {
    int status = -1;
    bool resident = false;
    uint16_t paragraphs = 0;
};

// 17 characters without the terminator, which is why callers pass 17 to put_block.
const char PARTNER[] = "Quandrel+Pellumar";
const FarAddr PARTNER_ENTRY = far_addr(0x3000, 0x0040);
const FarAddr OTHER_64 = far_addr(0x4000, 0x0100);
const FarAddr OLD_1C = far_addr(0xF000, 0xFEA5);
const FarAddr OLD_28 = far_addr(0x0070, 0x0456);

// Compares segment and offset separately, not the linear address: 0040:0000 and 0000:0400 name the
// same byte but count as different here.
bool same(FarAddr a, FarAddr b) { return a.seg == b.seg && a.off == b.off; }

// A signature starts 10 bytes after the entry point its vector refers to. For PARTNER_ENTRY at
// offset 0x40 the 17 bytes fill 0x4A to 0x5A.
void put_block(FarAddr entry, const char* sig, size_t n)
{
    for (size_t i = 0; i < n; ++i) far_wr8(far_add(entry, (uint16_t)(10 + i)), (uint8_t)sig[i]);
}

struct Main : ::testing::Test {
    // Tests that loop over cases call this again by hand to get a fresh machine for each one, so
    // whatever a case changes before its run must be set after this call.
    void SetUp() override
    {
        state_reset();
        opts1.clear();
        opts2.clear();
        rejected.clear();
        setupcom_calls = 0;
        cmd_ptr = bf_ptr = mm_ptr = uflag_ptr = ft_ptr = com_ptr = far_addr(0, 0);
        pc::stack_pointer_value = 0x0E00;
        put_block(PARTNER_ENTRY, PARTNER, 17);
        vec_write(VEC_PARTNER, PARTNER_ENTRY);
        vec_write(VEC_TIMER, OLD_1C);
        vec_write(VEC_IDLE, OLD_28);
    }

    // The list holds options only: argv[0] is already the first option, not a program name, and
    // argc counts just the options. Taking args by value gives main writable strings that live
    // until it ends.
    Ended run(std::vector<std::string> args = {})
    {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        Ended e;
        // Ending through the simulated DOS arrives as an exception, because such a call does not
        // come back to main. Only this path can report a resident end and its paragraph count.
        try {
            e.status = sintrova_main((int)args.size(), argv.data());
        } catch (const pc::Exit& x) {
            e.status = x.status;
            e.resident = x.resident;
            e.paragraphs = x.paragraphs;
        }
        return e;
    }

    // A copy of the driver resident at `seg`, answering its query from the
    // `answer_on`-th call on (0: never).
    int queries = 0;
    void resident_copy(uint16_t seg, int answer_on, const char* sig = "Sintrova", size_t n = 8)
    {
        put_block(OTHER_64, sig, n);
        vec_write(VEC_SERVICE, OTHER_64);
        // Until the chosen call the registers are left as they came in, so AX still holds the
        // query code and main has to ask again.
        pc::s.int64 = [this, seg, answer_on](Regs& r) {
            EXPECT_EQ(hi(r.ax), SVC_QUERY);
            ++queries;
            // The count runs on when a test calls SetUp again. With answer_on 1 that does no harm,
            // since the condition then holds from the first query onwards.
            if (answer_on != 0 && queries >= answer_on) {
                r.ax = 0;
                r.bx = seg;
            }
        };
    }

    // The service vector is not checked here, because resident_copy points it at OTHER_64 in some
    // of the tests that use this.
    void expect_nothing_hooked()
    {
        EXPECT_TRUE(same(vec_read(VEC_TIMER), OLD_1C));
        EXPECT_TRUE(same(vec_read(VEC_IDLE), OLD_28));
        EXPECT_EQ(setupcom_calls, 0);
        EXPECT_FALSE(pc::s.environment_freed);
    }
};

TEST_F(Main, DosOlderThan310IsRefused)
{
    // The minor number is in the high byte, so the words do not sort by version: 0x0903 (3.09) is
    // larger than 0x0004 (4.00), though only the latter is accepted. The major number has to be
    // compared first.
    for (uint16_t v : {0x0003, 0x0903, 0x0002}) {   // AL major, AH minor: 3.00, 3.09, 2.00
        SCOPED_TRACE(v);
        SetUp();
        pc::s.dos.version = v;
        const Ended e = run();
        EXPECT_EQ(pc::s.out, "Sintrova 1.3 requires DOS 3.1 or higher\n");
        EXPECT_EQ(e.status, 1);
        EXPECT_FALSE(e.resident);
        expect_nothing_hooked();
    }
}

TEST_F(Main, Dos310AndLaterAreAccepted)
{
    for (uint16_t v : {0x0A03, 0x1E03, 0x0004, 0x0005}) {   // 3.10, 3.30, 4.00, 5.00
        SCOPED_TRACE(v);
        SetUp();
        pc::s.dos.version = v;
        const Ended e = run();
        EXPECT_TRUE(e.resident);
        EXPECT_EQ(pc::s.out.find("requires"), std::string::npos);
    }
}

TEST_F(Main, PartnerSignatureMustMatchInAllSeventeenBytes)
{
    // The first byte, the plus sign in the middle and the last byte are altered in turn. Flipping
    // 0x20 turns Q into q, so a comparison that ignored case would fail here. With -1 the
    // signature is intact but the vector is zero.
    for (int wrong : {0, 8, 16, -1}) {
        SCOPED_TRACE(wrong);
        SetUp();
        std::string sig = PARTNER;
        if (wrong >= 0) sig[wrong] ^= 0x20;
        put_block(PARTNER_ENTRY, sig.c_str(), 17);
        if (wrong < 0) vec_write(VEC_PARTNER, far_addr(0, 0));
        const Ended e = run({"/x"});
        EXPECT_EQ(pc::s.out, "Sintrova 1.3\nPellumar not installed, installation halted\n");
        EXPECT_EQ(e.status, 1);
        // An option was given but never reached the parser: the partner check comes before the
        // parsing.
        EXPECT_TRUE(opts1.empty());
        expect_nothing_hooked();
    }
}

// A predictor whose rotor uses the transceiver's port: the installation
// halts; on another port, or with no rotor, it goes on.
TEST_F(Main, RotorPortIsNeverTheTransceiversPort)
{
    struct {
        const char* mark;
        uint8_t rotor_port, trx_port;
        bool refused;
    } cases[] = {
        {"PELLUMAR", 1, 1, true},
        {"PELLUMAR", 2, 2, true},
        {"PELLUMAR", 2, 1, false},
        {"PELLUMAR", 0, 1, false},
        {"PELLUMAX", 1, 1, false},   // another predictor: its block says nothing of a rotor
    };
    for (const auto& c : cases) {
        SetUp();
        // The mark follows directly on the 17 signature bytes (10 + 17 = 27), and the rotor port
        // follows its 8 bytes at 35.
        for (uint16_t i = 0; i < 8; ++i) far_wr8(far_add(PARTNER_ENTRY, (uint16_t)(27 + i)), (uint8_t)c.mark[i]);
        far_wr8(far_add(PARTNER_ENTRY, 35), c.rotor_port);
        // Set directly, because the replaced parser does not interpret a port option.
        st.com.port = c.trx_port;
        Ended e = run();
        std::string msg = "Rotor port " + std::to_string(c.rotor_port) +
                          " is the transceiver's port: each needs its own (/rp=, /po=)\nInstallation halted\n";
        EXPECT_EQ(e.status, c.refused ? 1 : 0) << c.mark << " " << (int)c.rotor_port;
        EXPECT_EQ(pc::s.out.find(msg) != std::string::npos, c.refused) << pc::s.out;
        EXPECT_EQ(setupcom_calls, c.refused ? 0 : 1);
    }
}

TEST_F(Main, InstallsWithTheDefaults)
{
    const Ended e = run();
    EXPECT_EQ(pc::s.out,
              "Sintrova 1.3 installation started, no co-processor detected\n"
              "Installation completed; base freqs are 144000000, 435000000\n");
    EXPECT_EQ(e.status, 0);
    ASSERT_TRUE(e.resident);
    // 0x0E00 is 3584, so 3599 / 16 gives 224 paragraphs; an exact multiple of 16 gains none.
    EXPECT_EQ(e.paragraphs, (0x0E00 + 15) / 16);   // from the PSP, our offset 0
    EXPECT_TRUE(pc::s.environment_freed);
    EXPECT_EQ(st.mystack, 0x0E00);
    EXPECT_EQ(setupcom_calls, 1);
    EXPECT_EQ(st.numcoflag, 0);
    EXPECT_TRUE(same(st.oldvec1C, OLD_1C));
    EXPECT_TRUE(same(st.oldvec28, OLD_28));
    EXPECT_TRUE(same(vec_read(VEC_TIMER), entry_isr1C()));
    EXPECT_TRUE(same(vec_read(VEC_IDLE), entry_isr28()));
    EXPECT_TRUE(same(vec_read(VEC_SERVICE), entry_isr64()));
    EXPECT_TRUE(same(st.inDOSflag, pc::s.dos.indos));
    // The critical error flag is expected in the byte just before the InDOS flag, in the same
    // segment.
    EXPECT_TRUE(same(st.critERRflag, far_addr(pc::s.dos.indos.seg, (uint16_t)(pc::s.dos.indos.off - 1))));
    EXPECT_TRUE(same(st.screen, far_addr(0xB800, 0)));
    EXPECT_EQ(st.attr, 0x4E00);
    EXPECT_FALSE(pc::s.irq_enabled) << "goes resident with interrupts disabled";
    EXPECT_EQ(st.isTSRflag, 0);
    EXPECT_EQ(st.IF_offset[0], 0);
    EXPECT_EQ(st.IF_offset[1], 0);
}

TEST_F(Main, KeptParagraphsRoundTheStackPointerUpFromThePrefix)
{
    // 0x0E00 needs 224 paragraphs; 0x0E01, 0x0E0F and 0x0E10 all need 225, which covers both sides
    // of the rounding.
    for (uint16_t sp : {0x0E00, 0x0E01, 0x0E0F, 0x0E10, 0x1A3E}) {
        SCOPED_TRACE(sp);
        SetUp();
        pc::stack_pointer_value = sp;
        const Ended e = run();
        EXPECT_EQ(e.paragraphs, (sp + 15) / 16);   // the PSP is offset 0
        EXPECT_EQ(st.mystack, sp);
    }
}

TEST_F(Main, CoprocessorIsReportedAndUsed)
{
    // The BIOS equipment word at 0040:0010; its bit 1, set in 0x0063, reports a co-processor.
    far_wr16(far_addr(0x40, 0x10), 0x0063);
    const Ended e = run();
    EXPECT_TRUE(e.resident);
    EXPECT_EQ(st.numcoflag, 1);
    EXPECT_EQ(pc::s.out.rfind("Sintrova 1.3 installation started, co-processor will be used\n", 0), 0u);
}

TEST_F(Main, AllOptionsAreParsedAndAnyRejectionHaltsInstallation)
{
    // Two rejections still give a single halt message and status 1, and "/e" after the last of
    // them shows that parsing does not stop early.
    rejected = {"/b", "/d"};
    const Ended e = run({"/a", "/b", "/c", "/d", "/e"});
    EXPECT_EQ(opts1, (std::vector<std::string>{"/a", "/b", "/c", "/d", "/e"}));
    EXPECT_EQ(pc::s.out,
              "Sintrova 1.3 installation started, no co-processor detected\nInstallation halted\n");
    EXPECT_EQ(e.status, 1);
    EXPECT_FALSE(e.resident);
    expect_nothing_hooked();
    EXPECT_TRUE(same(vec_read(VEC_SERVICE), far_addr(0, 0)));
}

TEST_F(Main, IntermediateFrequencyGivesTheOffsetOfItsBandOnly)
{
    st.IF[1] = 145000000;   // as the options would have left it
    run();
    EXPECT_EQ(st.IF_offset[0], 0);
    // 290000000, the base frequency less the IF. Band 1 has no IF and keeps the offset 0.
    EXPECT_EQ(st.IF_offset[1], 435000000 - 145000000);
    SetUp();
    st.IF[0] = 150000000;   // above the base frequency: modulo 2^32
    run();
    // The difference of -6000000 is compared as 4288967296, which avoids signed overflow in the
    // expected value.
    EXPECT_EQ((uint32_t)st.IF_offset[0], (uint32_t)(144000000u - 150000000u));
}

TEST_F(Main, MonochromeModeForcesItsScreenAndAttribute)
{
    // The BIOS keeps the current video mode at 0040:0049, and 7 is monochrome text. The option has
    // stored 0x1F00 by then, so the 0x0700 below must be set after parsing; in the second run the
    // option's value stays.
    pc::mem[0x449] = 7;
    run({mono_colour_arg});
    EXPECT_TRUE(same(st.screen, far_addr(0xB000, 0)));
    EXPECT_EQ(st.attr, 0x0700);
    SetUp();
    run({mono_colour_arg});
    EXPECT_TRUE(same(st.screen, far_addr(0xB800, 0)));
    EXPECT_EQ(st.attr, 0x1F00);
}

TEST_F(Main, SevenOfEightOwnBytesMeanANewInstallation)
{
    // Only the eighth byte differs. This copy would answer the first query, so a count of 0 proves
    // that the signature is checked before the interrupt is issued.
    resident_copy(0x5000, 1, "Sintrovx", 8);
    const Ended e = run();
    EXPECT_TRUE(e.resident);
    EXPECT_EQ(queries, 0);
    EXPECT_TRUE(same(vec_read(VEC_SERVICE), entry_isr64()));
}

TEST_F(Main, EmptyServiceVectorIsNeverCalled)
{
    pc::s.int64 = [](Regs&) { ADD_FAILURE() << "INT 64h called through a zero vector"; };
    EXPECT_TRUE(run().resident);
}

TEST_F(Main, ResidentCopyAnsweringOnTheTenthQueryIsConfigured)
{
    resident_copy(0x5678, 10);
    const Ended e = run({"/m1", "/f2"});
    EXPECT_EQ(queries, 10);
    // One pause between two queries and none after the answer: ten queries, nine pauses. A copy
    // that stays silent costs a tenth pause, hence the 500 ms in the last test.
    EXPECT_EQ(pc::s.pauses, std::vector<uint16_t>(9, 50));
    EXPECT_EQ(pc::s.out, "Sintrova 1.3 already installed\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_FALSE(e.resident);
    EXPECT_EQ(opts2, (std::vector<std::string>{"/m1", "/f2"}));
    EXPECT_TRUE(opts1.empty());
    // The segment comes from the BX the copy answered with, the offset from the field's place
    // within st. This works only if the resident state starts at offset 0 of that segment.
    const auto at = [](const void* field) { return far_addr(0x5678, (uint16_t)((const char*)field - (const char*)&st)); };
    EXPECT_TRUE(same(cmd_ptr, at(&st.upd_command)));
    EXPECT_TRUE(same(bf_ptr, at(&st.base_freq)));
    EXPECT_TRUE(same(mm_ptr, at(&st.mode)));
    EXPECT_TRUE(same(uflag_ptr, at(&st.uflag)));
    EXPECT_TRUE(same(ft_ptr, at(&st.ft)));
    EXPECT_TRUE(same(com_ptr, at(&st.com)));
    EXPECT_EQ(cmd_ptr.off, offsetof(drvstate, upd_command));
    EXPECT_EQ(bf_ptr.off, offsetof(drvstate, base_freq));
    expect_nothing_hooked();
}

// Every argument is still handed over after a rejected one, and the start
// ends with 2 when any was rejected: the driver is running, which a batch
// file must tell apart from a failed installation (status 1).
TEST_F(Main, ConfiguringStartWithRejectedArgumentsEndsWithTwo)
{
    struct Case { std::set<std::string> rejected; int status; } cases[] = {
        {{}, 0}, {{"/zz=1"}, 2}, {{"/ba=1"}, 2}, {{"/zz=1", "/f2=abc"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rejected.size());
        SetUp();
        // Must follow SetUp, which empties the set.
        rejected = c.rejected;
        resident_copy(0x5678, 1);
        const Ended e = run({"/zz=1", "/ba=1", "/f2=abc", "/up"});
        EXPECT_EQ(opts2, (std::vector<std::string>{"/zz=1", "/ba=1", "/f2=abc", "/up"}));
        EXPECT_EQ(e.status, c.status);
        EXPECT_FALSE(e.resident);
        expect_nothing_hooked();
    }
}

TEST_F(Main, ConfiguringWithoutArgumentsOnlyQueries)
{
    resident_copy(0x5678, 1);
    const Ended e = run();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(pc::s.pauses.empty());
    EXPECT_TRUE(opts2.empty());
    EXPECT_EQ(e.status, 0);
}

TEST_F(Main, ResidentCopyNotAnsweringEndsAfterTenQueries)
{
    resident_copy(0x5678, 0);
    const Ended e = run({"/m1"});
    EXPECT_EQ(queries, 10);
    EXPECT_EQ(pc::s.paused_ms, 500u);
    EXPECT_EQ(pc::s.out, "Sintrova 1.3 already installed\nResident Sintrova not responding\n");
    EXPECT_EQ(e.status, 1);
    // Without an answer there is no segment to build the references from, so no argument may be
    // handed to the parser.
    EXPECT_TRUE(opts2.empty());
    expect_nothing_hooked();
}

}  // namespace
