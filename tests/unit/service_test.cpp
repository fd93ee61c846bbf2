// The service interrupt: the host model's behaviour, and the DOS handler's
// signature block as it lies in SINTROVA.COM.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "bench/host/harness.h"
#include "core/commands.h"
#include "core/state.h"
#include "platform/farmem.h"
#include "platform/host/pc.h"
#include "resident/service.h"
#include "tests/support/state_reset.h"

namespace {

// Calls service with a filled register block and checks what it leaves in st and in the registers.
// AH selects the function: one copies a range rate from DS:DX, one answers a query, one copies
// base text from DS:SI, and any other code is stored in upd_command as the pending command. The
// tests place their input in far memory at segment CALLER, where caller_regs points DX and SI. The
// last test calls no handler and compares bytes in the built COM file.
const uint16_t CALLER = 0x2000;

// The general registers get values that differ from one another, so a clobbered or swapped one is
// noticed. DX and SI are the offsets at which the tests store their data.
Regs caller_regs(uint8_t ah, uint8_t al = 0)
{
    Regs r{};
    r.ax = hilo(ah, al);
    r.bx = 0xB0B1; r.cx = 0xC0C1; r.dx = 0x0100; r.bp = 0xB2B3;
    r.si = 0x0200; r.di = 0xD0D1; r.ds = CALLER; r.es = 0xE0E1; r.flags = 0x0202;
    return r;
}

void caller_bytes(uint16_t off, const void* p, uint16_t n)
{
    // The offset is cut to 16 bits, so it wraps within the segment as a real-mode address does.
    for (uint16_t i = 0; i < n; ++i) far_wr8(far_addr(CALLER, (uint16_t)(off + i)), ((const uint8_t*)p)[i]);
}

bool same(const Regs& a, const Regs& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Service : ::testing::Test {
    void SetUp() override { state_reset(); }
};

TEST_F(Service, RangeRateCopiesEightBytesAndReturnsEveryRegister)
{
    // Eight bytes belong to the value; the ninth, 77h, is a guard that would turn up in bf_str if
    // one byte too many were copied.
    const uint8_t v[9] = {0x8D, 0xED, 0xB5, 0xA0, 0xF7, 0xC6, 0xB0, 0x3E, 0x77};
    caller_bytes(0x0100, v, 9);
    st.upd_command = CMD_UP_10;
    Regs r = caller_regs(SVC_RANGE_RATE);
    const Regs before = r;
    service(r);
    EXPECT_TRUE(same(r, before));
    EXPECT_EQ(std::memcmp(st.rr_in, v, 8), 0);
    EXPECT_EQ(st.rr_flag, 0);
    EXPECT_EQ(st.upd_command, CMD_UP_10);
    EXPECT_EQ(st.isTSRflag, 1);
    EXPECT_EQ(st.bf_str[0], 0) << "nothing beyond rr_in";
}

TEST_F(Service, QueryAnswersWithTheSegmentAndKeepsAPendingCommand)
{
    st.upd_command = CMD_DISPLAY_ON;
    pc::s.irq_enabled = false;   // called from a handler with interrupts off
    Regs r = caller_regs(SVC_QUERY, 0x55);
    Regs want = r;
    // All of AX is cleared, including the 55h that the caller had in AL.
    want.ax = 0;
    want.bx = pc::s.my_seg;
    service(r);
    EXPECT_TRUE(same(r, want));
    EXPECT_EQ(st.upd_command, CMD_DISPLAY_ON);
    EXPECT_EQ(st.isTSRflag, 1);
    EXPECT_TRUE(pc::s.irq_enabled) << "the handler runs with interrupts enabled";
}

TEST_F(Service, BaseTextCopiesAndKeepsTheCountButNeverMoreThanTheText)
{
    struct Case { uint8_t count; uint16_t copied; };
    const char earlier[12] = {'1', '4', '5', '9', '0', '0', '0', '0', '0', '7', 'X', 'Y'};
    const char text[40] = "4350012345678901234567890";
    for (Case c : {Case{0, 0}, Case{9, 9}, Case{12, 12}, Case{13, 12}, Case{255, 12}}) {
        SCOPED_TRACE(int(c.count));
        SetUp();
        std::memcpy(st.bf_str, earlier, 12);
        st.bf_len = 10;                        // the earlier text's count
        // A recognisable vector acts as a guard: a count of 255 must not write into it.
        const FarAddr after = st.oldvec1C = far_addr(0x1111, 0x2222);
        caller_bytes(0x0200, text, sizeof text);
        Regs r = caller_regs(CMD_SET_BASE_FREQ, c.count);
        const Regs before = r;
        service(r);
        // New characters replace the front and the earlier text stays behind them: a count of 9
        // gives "435001234" followed by "7XY".
        std::string want(text, c.copied);
        want.append(earlier + c.copied, 12 - c.copied);
        EXPECT_EQ(std::string(st.bf_str, 12), want);
        // The count is kept for the work pass; 0 keeps the earlier one.
        EXPECT_EQ(st.bf_len, c.copied ? c.copied : 10);
        EXPECT_EQ(st.oldvec1C.off, after.off);
        EXPECT_EQ(st.oldvec1C.seg, after.seg);
        EXPECT_EQ(st.upd_command, CMD_SET_BASE_FREQ);
        EXPECT_EQ(r.cx, 0);
        // SI moves by the bytes really copied, not by the count asked for: 255 moves it by 12,
        // from 0200h to 020Ch. As CX and SI change, the other registers are compared one by one
        // instead of with same.
        EXPECT_EQ(r.si, before.si + c.copied);
        EXPECT_EQ(r.ax, before.ax);
        EXPECT_EQ(r.bx, before.bx);
        EXPECT_EQ(r.dx, before.dx);
        EXPECT_EQ(r.ds, before.ds);
        EXPECT_EQ(r.bp, before.bp);
    }
}

TEST_F(Service, EveryOtherFunctionIsStoredAsTheCommandCode)
{
    for (unsigned fn = 0; fn < 256; ++fn) {
        // These three codes have handling of their own and are covered by the tests above.
        if (fn == SVC_RANGE_RATE || fn == SVC_QUERY || fn == CMD_SET_BASE_FREQ) continue;
        SCOPED_TRACE(fn);
        SetUp();
        st.upd_command = CMD_TOGGLE_OS;   // a pending command is replaced (00h withdraws it)
        Regs r = caller_regs((uint8_t)fn, 0x33);
        const Regs before = r;
        service(r);
        EXPECT_EQ(st.upd_command, fn);
        EXPECT_EQ(st.isTSRflag, 1);
        EXPECT_TRUE(same(r, before));
    }
}

// The DOS handler: the block at the address INT 64h will hold.
TEST(ServiceEntry, SignatureBlockLiesAtTheHandlersEntryInTheCom)
{
    const std::string dir = bench::dos_bin_dir();
    const long addr = bench::elf_symbol(dir + "/SINTROVA.elf", "isr64");
    ASSERT_GE(addr, 0x100) << "no isr64 in SINTROVA.elf";
    const std::string com = bench::read_text(dir + "/SINTROVA.COM");
    // A COM file is loaded at offset 100h, so the handler's place in the file is its address less
    // 100h. The 56 bytes are the 55 of the block and the first instruction after it.
    ASSERT_GE((long)com.size(), addr - 0x100 + 56);
    const std::string block = com.substr(addr - 0x100, 56);
    // EBh 35h is a short jump counted from its own end: 2 + 53 = 55, the byte just past the block.
    std::string want = "\xEB\x35\x90";
    // Zero bytes are added by count, because a string literal appended as text would stop at its
    // first zero.
    want += std::string(7, '\0');
    want += "Sintrova";
    want += "Release 1.2.1, Ferbuary 1992";
    want += std::string(1 + 8, '\0');   // end of the text, the four save words
    ASSERT_EQ(want.size(), 55u);
    EXPECT_EQ(block.substr(0, 55), want);
    // The cast matters where char is signed: FBh would otherwise compare as -5.
    EXPECT_EQ((uint8_t)block[55], 0xFB) << "the handler starts by enabling interrupts";
}

}  // namespace
