// The serial extension's command line, and its UART detection against
// models of the chips it has to tell apart (and of an empty address).
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "serext/detect.h"
#include "serext/options.h"
#include "serext/serext.h"
#include "serext/platform/host/chip.h"

// Checks uart_detect against a modelled chip, usual_port and irq_vector against fixed values, and
// sx_options against command lines split into words. The model is the global chip, which detection
// reads and writes through the port address, so each detection test assigns it first. Detection is
// judged by the kind it returns and by the registers it leaves behind. Option lines are judged by
// their result code, then by the word blamed or the options set.
const uint16_t BASE = CHIP_BASE;

namespace {

struct DetectCase {
    const char* what;
    Chip chip;
    uint8_t kind;
};

// The fifo argument gives the chip's FIFO identification bits: none for the two older chips, 80h
// for the flawed FIFO, C0h for the working one. Rows with a chip present leave bus at its default,
// as it describes how an empty address reads.
Chip make(bool present, bool scratch, uint8_t fifo, Chip::Bus bus = Chip::FLOAT_HIGH)
{
    Chip c;
    c.present = present;
    c.scratch = scratch;
    c.fifo_bits = fifo;
    c.bus = bus;
    return c;
}

TEST(SerextDetect, TellsTheChipsApart)
{
    const DetectCase cases[] = {
        {"8250", make(true, false, 0), KIND_8250},
        {"16450", make(true, true, 0), KIND_16450},
        {"16550 with the flawed FIFO", make(true, true, 0x80), KIND_16550},
        {"16550A", make(true, true, 0xC0), KIND_16550A},
        {"empty address reading FFh", make(false, false, 0), KIND_NONE},
        {"empty address reading 00h", make(false, false, 0, Chip::FLOAT_LOW), KIND_NONE},
        {"empty address echoing the last write", make(false, false, 0, Chip::LATCH), KIND_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chip = c.chip;
        // A known pattern is planted before detection, so a probe that changes modem control
        // without restoring it shows up below.
        chip.mcr = MCR_DTR | MCR_OUT2;
        EXPECT_EQ(uart_detect(UartPort{BASE, 4, 0x0C}), c.kind);
        // With no chip at the address there are no registers to be left as found.
        if (c.chip.present) {
            EXPECT_EQ(chip.mcr, MCR_DTR | MCR_OUT2) << "modem control left as found";
            EXPECT_EQ(chip.fcr & 1, 0) << "FIFO left off";
        }
    }
}

TEST(SerextDetect, AnotherAddressIsNotTheChip)
{
    // The model is a complete 16550A, so only the differing address can account for KIND_NONE.
    chip = make(true, true, 0xC0);
    EXPECT_EQ(uart_detect(UartPort{0x2F8, 3, 0x0B}), KIND_NONE);
}

TEST(SerextPorts, UsualAddressesAndLines)
{
    // Entry 0 is padding that lets the port number index both tables directly.
    const uint16_t base[5] = {0, 0x3F8, 0x2F8, 0x3E8, 0x2E8};
    const uint8_t irq[5] = {0, 4, 3, 4, 3};
    for (uint8_t n = 1; n <= 4; ++n) {
        UartPort p = usual_port(n);
        EXPECT_EQ(p.base, base[n]) << (int)n;
        EXPECT_EQ(p.irq, irq[n]) << (int)n;
        // Lines of the first interrupt controller start at vector 8, so IRQ 4 gives 0Ch.
        EXPECT_EQ(p.vec, irq[n] + 8) << (int)n;
    }
    EXPECT_EQ(usual_port(5).base, 0);
    EXPECT_EQ(irq_vector(10), 0x72);
}

// A command line as words.
struct Words {
    // Owns the characters that argv points into, so it must live as long as argv is used.
    std::vector<std::string> keep;
    std::vector<char*> argv;
    explicit Words(const std::string& line)
    {
        std::istringstream in(line);
        for (std::string w; in >> w;) keep.push_back(w);
        // Pointers are taken only once all words are stored, because a growing vector moves its
        // strings. No program name is put in front: argv[0] is the first option, and an empty line
        // gives a count of 0.
        for (auto& w : keep) argv.push_back(w.data());
    }
};

struct OptCase {
    const char* line;
    uint8_t result;
    const char* bad;   // the word blamed, when refused
    uint8_t port;
    uint16_t base;
    uint8_t irq;
    bool nofifo;
};

TEST(SerextOptions, WordsAndRefusals)
{
    // Port 1 is the default, and a base or irq of 0 means none was given. The base is hexadecimal
    // and must be a multiple of 8: 2E8 passes, 2EC leaves 4 over, F8 is too low and 10000 exceeds
    // 16 bits. The irq is decimal, so 07 is 7.
    const OptCase cases[] = {
        {"", OPT_OK, "", 1, 0, 0, false},
        {"2", OPT_OK, "", 2, 0, 0, false},
        {"COM3", OPT_OK, "", 3, 0, 0, false},
        {"com4 /nofifo", OPT_OK, "", 4, 0, 0, true},
        {"3 /BASE=2E8 /IRQ=5", OPT_OK, "", 3, 0x2E8, 5, false},
        {"-base=3e8h -irq=11", OPT_OK, "", 1, 0x3E8, 11, false},
        {"/IRQ=07", OPT_OK, "", 1, 0, 7, false},
        {"/BASE=FFF8", OPT_OK, "", 1, 0xFFF8, 0, false},
        {"5", OPT_UNKNOWN, "5", 1, 0, 0, false},
        {"0", OPT_UNKNOWN, "0", 1, 0, 0, false},
        {"COM12", OPT_UNKNOWN, "COM12", 1, 0, 0, false},
        {"2 /X", OPT_UNKNOWN, "/X", 2, 0, 0, false},
        {"/NOFIFOS", OPT_UNKNOWN, "/NOFIFOS", 1, 0, 0, false},
        {"BASE=2E8", OPT_UNKNOWN, "BASE=2E8", 1, 0, 0, false},
        {"/BASE=2EC", OPT_BASE, "/BASE=2EC", 1, 0, 0, false},
        {"/BASE=F8", OPT_BASE, "/BASE=F8", 1, 0, 0, false},
        {"/BASE=10000", OPT_BASE, "/BASE=10000", 1, 0, 0, false},
        {"/BASE=", OPT_BASE, "/BASE=", 1, 0, 0, false},
        {"/BASE=3G8", OPT_BASE, "/BASE=3G8", 1, 0, 0, false},
        {"/IRQ=2", OPT_IRQ, "/IRQ=2", 1, 0, 0, false},
        {"/IRQ=8", OPT_IRQ, "/IRQ=8", 1, 0, 0, false},
        {"/IRQ=16", OPT_IRQ, "/IRQ=16", 1, 0, 0, false},
        {"/IRQ=", OPT_IRQ, "/IRQ=", 1, 0, 0, false},
        {"/IRQ=4x", OPT_IRQ, "/IRQ=4x", 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Words w(c.line);
        SxOptions o;
        const char* bad = nullptr;
        EXPECT_EQ(sx_options((int)w.argv.size(), w.argv.data(), o, bad), c.result);
        if (c.result != OPT_OK) {
            ASSERT_NE(bad, nullptr);
            EXPECT_STREQ(bad, c.bad);
            // After a refusal only the code and the blamed word count; the option columns are
            // compared for accepted lines alone.
            continue;
        }
        EXPECT_EQ(o.port, c.port);
        EXPECT_EQ(o.base, c.base);
        EXPECT_EQ(o.irq, c.irq);
        EXPECT_EQ(o.nofifo, c.nofifo);
        EXPECT_FALSE(o.help);
    }
    Words help("1 /?");
    SxOptions o;
    const char* bad = nullptr;
    // A request for help is an accepted line, told apart by the help flag and not by the result
    // code.
    EXPECT_EQ(sx_options((int)help.argv.size(), help.argv.data(), o, bad), OPT_OK);
    EXPECT_TRUE(o.help);
}

}  // namespace
