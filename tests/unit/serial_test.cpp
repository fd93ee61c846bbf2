#include <gtest/gtest.h>
#include "platform/host/pc.h"
#include "serial/serial.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

// The register blocks are static and live across tests, so each case
// states only what a call sets, not what the block held before it.

class SerialLayer : public ::testing::Test {
protected:
    void SetUp() override { state_reset(); rig = &fake::install(); }
    fake::Serial* rig;
    const fake::Call& last() { return rig->calls.back(); }
};

struct LineCase {
    int32_t speed;
    char parity;
    uint8_t databits, stopbits;
    uint8_t expected;
};

// The line parameter byte, through every field: speed code (an unlisted
// speed adds no bits), parity letters of both cases, stop and data bits.
TEST_F(SerialLayer, LineParameterByte)
{
    const LineCase cases[] = {
        {4800, 'N', 8, 2, 0xC7},    // the default settings
        {9600, 'e', 7, 1, 0xFA},
        {1200, 'o', 8, 1, 0x8B},
        {100, 'n', 8, 1, 0x03},     // no speed bits for 100 bit/s
        {110, 'N', 8, 1, 0x03},
        {150, 'E', 8, 1, 0x3B},
        {300, 'O', 7, 2, 0x4E},
        {600, 'N', 6, 1, 0x60},     // 6 data bits: code 00
        {2400, 'x', 5, 3, 0xA0},    // unknown parity, 3 stop bits: none, one
        {9600 + 65536, 'N', 8, 1, 0x03},  // upper half set: never a match
    };
    for (const LineCase& c : cases) {
        com_params p = {1, c.speed, c.parity, c.databits, c.stopbits};
        // An unlisted speed keeps what the block's AX held: here zero, as
        // at load, because the previous call handed back AX = 0.
        pc::s.int14 = [](Regs& r) { r.ax = 0; };
        comparams(&p);
        fake::install();
        rig = &fake::serial();
        comparams(&p);
        ASSERT_EQ(rig->calls.size(), 1u);
        EXPECT_EQ(last().in.ax, c.expected) << "speed " << c.speed << " parity " << c.parity;
    }
}

// Without a speed match the block's AX is what the previous call of
// comparams left there, and the other bits are added to it.
TEST_F(SerialLayer, ComparamsWithoutSpeedMatchKeepsBlockAX)
{
    com_params p = {1, 9600, 'N', 8, 2};
    pc::s.int14 = [](Regs& r) { r.ax = 0x00E0; };   // hands back AL = E0h
    comparams(&p);
    Regs seen{};
    pc::s.int14 = [&seen](Regs& r) { seen = r; r.ax = 0; };
    p.speed = 19200;
    p.stopbits = 1;
    comparams(&p);
    EXPECT_EQ(seen.ax, 0x00E3);
}

TEST_F(SerialLayer, PortNumberGivesDX)
{
    const struct { int16_t port; uint16_t dx; } cases[] = {{1, 0}, {2, 1}, {4, 3}, {0, 0xFFFF}};
    for (auto c : cases) {
        comwrite(c.port, "x", 1);
        EXPECT_EQ(last().in.dx, c.dx);
        com_params p = {(uint8_t)c.port, 4800, 'N', 8, 2};
        comparams(&p);
        EXPECT_EQ(last().in.dx, c.dx);
    }
}

TEST_F(SerialLayer, PresenceCheck)
{
    EXPECT_EQ(ckMBBIOS(1), 0);
    EXPECT_EQ(last().in.ax, 0x0400);
    for (uint16_t ax : {0x0000, 0x55AA, 0xAA54, 0x0400}) {
        pc::s.int14 = [ax](Regs& r) { r.ax = ax; };
        EXPECT_EQ(ckMBBIOS(2), 1) << std::hex << ax;
    }
}

TEST_F(SerialLayer, BlockWriteHandsOverOurBuffer)
{
    const char text[] = "DC1;MD4;";
    pc::s.int14 = [](Regs& r) { r.cx = 0x1234; };
    EXPECT_EQ(comwrite(1, text, 8), 0x1234);   // CX handed back
    fake::install();
    rig = &fake::serial();
    comwrite(3, text, 8);
    const fake::Call& c = last();
    EXPECT_EQ(c.in.ax, 0x0A00);
    EXPECT_EQ(c.in.cx, 8);
    EXPECT_EQ(c.in.dx, 2);
    EXPECT_EQ(c.in.es, pc::s.my_seg);
    EXPECT_EQ(c.in.di, far_of(my_segment(), text).off);
    EXPECT_EQ(c.written, "DC1;MD4;");
}

TEST_F(SerialLayer, BlockReadReturnsCount)
{
    uint8_t buf[38] = {};
    EXPECT_EQ(comread(1, buf, 38), 0);   // nothing received
    EXPECT_EQ(last().in.ax, 0x0B00);
    EXPECT_EQ(last().in.cx, 38);
    EXPECT_EQ(last().in.es, pc::s.my_seg);
    EXPECT_EQ(last().in.di, far_of(my_segment(), buf).off);
    rig->rx = "IF00014250000;";
    EXPECT_EQ(comread(1, buf, 5), 5);
    EXPECT_EQ(std::string((char*)buf, 5), "IF000");
}

// Registers an operation does not set keep what its own previous call left,
// untouched by the calls of other operations.
TEST_F(SerialLayer, UntouchedRegistersKeepThePreviousCall)
{
    pc::s.int14 = [](Regs& r) { r.bx = 0xB0B0; r.si = 0x5151; r.bp = 0xBEEF; r.cx = 7; };
    optMBBIOS(1, 1);
    comstatus(1);
    Regs seen{};
    pc::s.int14 = [&seen](Regs& r) { seen = r; };
    optMBBIOS(1, 4);
    EXPECT_EQ(seen.ax, 0x0904);
    EXPECT_EQ(seen.bx, 0xB0B0);
    EXPECT_EQ(seen.si, 0x5151);
    EXPECT_EQ(seen.bp, 0xBEEF);
    EXPECT_EQ(seen.cx, 7);
    // comstatus had its own block: it sees its own earlier answers only.
    pc::s.int14 = [](Regs& r) { r.bx = 0x2222; };
    comstatus(1);
    pc::s.int14 = [&seen](Regs& r) { seen = r; };
    comstatus(1);
    EXPECT_EQ(seen.bx, 0x2222);
}

// The operations the driver itself does not call: function codes, AL, and
// the register each one hands back.
TEST_F(SerialLayer, CharacterAndLineOperations)
{
    Regs seen{};
    uint16_t answer = 0;
    pc::s.int14 = [&](Regs& r) { seen = r; r.ax = answer; };
    uint8_t ch = 0;

    answer = 0x8041;
    EXPECT_EQ(comwritech(2, 'A'), 0x41);
    EXPECT_EQ(seen.ax, 0x0141);
    EXPECT_EQ(seen.dx, 1);

    answer = 0x1E5A;
    EXPECT_EQ(comreadch(1, &ch), 0x1E);
    EXPECT_EQ(ch, 0x5A);
    EXPECT_EQ(seen.ax, 0x0200);

    answer = 0x6130;
    EXPECT_EQ(comstatus(1), 0x30);
    EXPECT_EQ(seen.ax, 0x0300);

    dropRTS(1);
    EXPECT_EQ(seen.ax, 0x0500);
    raiseRTS(1);
    EXPECT_EQ(seen.ax, 0x0600);
    sendbrk(1);
    EXPECT_EQ(seen.ax, 0x0700);

    answer = 0x0333;
    EXPECT_EQ(dataready(1, &ch), 1);   // bit 0 of AH only
    EXPECT_EQ(ch, 0x33);
    EXPECT_EQ(seen.ax, 0x0800);
    answer = 0xFE44;
    EXPECT_EQ(dataready(1, &ch), 0);

    answer = 0x0917;
    EXPECT_EQ(optMBBIOS(1, 4), 0x17);
    EXPECT_EQ(seen.ax, 0x0904);
}
