// The bench transceiver: its parser from literal command strings, and the
// line behaviour (answers, silence, drop) over a real loopback socket.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <thread>
#include "bench/host/trxsim.h"

using namespace bench;

namespace {

struct ParseCase {
    const char* name;
    std::string input;     // bytes as they arrive on the line
    const char* answer;    // everything the rig sends back
    int band;              // selected band afterwards
    TrxBand b0, b1;        // both bands afterwards
    int known;             // number of well-formed commands logged
    int total;             // number of commands logged
};

const ParseCase parse_cases[] = {
    {"start_up_defaults",
     "DC0;MD4;FN0;FA00144000000;DC1;MD4;FN0;FA00435000000;", "", 1,
     {4, 0, 144000000, 0}, {4, 0, 435000000, 0}, 8, 8},
    {"tracking_block_band2", "DC1;MD4;FA00434999348;", "", 1,
     {0, 0, 0, 0}, {4, 0, 434999348, 0}, 3, 3},
    {"vfo_b_of_band2", "DC1;FN1;FB00437000000;", "", 1,
     {0, 0, 0, 0}, {0, 1, 0, 437000000}, 3, 3},
    {"mode_block_with_zero_fill", std::string("DC0;\0   FA00144000000;", 22), "", 0,
     {0, 0, 144000000, 0}, {0, 0, 0, 0}, 2, 2},
    {"mode_seven", "DC1;MD7;", "", 1,
     {0, 0, 0, 0}, {7, 0, 0, 0}, 2, 2},
    {"band_out_of_range_refused", "DC2;", "?;", 0, {}, {}, 0, 1},
    {"short_frequency_refused", "FA0014400000;", "?;", 0, {}, {}, 0, 1},
    {"letters_in_frequency_refused", "FA0014400000X;", "?;", 0, {}, {}, 0, 1},
    {"unknown_command", "ZZ1;", "?;", 0, {}, {}, 0, 1},
    {"query_frequency", "FA00145000000;FA;", "FA00145000000;", 0,
     {0, 0, 145000000, 0}, {}, 2, 2},
    {"incomplete_command_waits", "DC1;FA00435", "", 1, {}, {}, 1, 1},
};

}  // namespace

TEST(TrxModel, CommandTable)
{
    for (const auto& c : parse_cases) {
        SCOPED_TRACE(c.name);
        TrxModel m;
        std::string ans;
        for (char ch : c.input) ans += m.feed(std::string(1, ch), 0);   // byte by byte
        EXPECT_EQ(ans, c.answer);
        EXPECT_EQ(m.band, c.band);
        for (int b = 0; b < 2; b++) {
            const TrxBand& want = b ? c.b1 : c.b0;
            EXPECT_EQ(m.bands[b].mode, want.mode) << "band " << b;
            EXPECT_EQ(m.bands[b].fn, want.fn) << "band " << b;
            EXPECT_EQ(m.bands[b].fa, want.fa) << "band " << b;
            EXPECT_EQ(m.bands[b].fb, want.fb) << "band " << b;
        }
        int known = 0;
        for (const auto& l : m.log) known += l.known;
        EXPECT_EQ(known, c.known);
        EXPECT_EQ((int)m.log.size(), c.total);
    }
}

TEST(TrxModel, LogKeepsCommandTextWithoutFill)
{
    TrxModel m;
    m.feed(std::string("DC0;\0   MD4;", 12), 7);
    ASSERT_EQ(m.log.size(), 2u);
    EXPECT_EQ(m.log[0].text, "DC0;");
    EXPECT_EQ(m.log[1].text, "MD4;");
    EXPECT_EQ(m.log[1].ms, 7);
    EXPECT_EQ(trx_joined(m.log), "DC0;MD4;");
}

// The soak's check of every command: only the driver's own texts pass; what
// a full transmit ring made of them (cut, run together) and what a wrapped
// or missing frequency gives do not.
TEST(TrxModel, DriverTextsAndWhatIsNotOne)
{
    const struct {
        std::string raw;
        bool exact;
    } cases[] = {
        {"DC0;", true}, {"DC1;", true}, {"MD1;", true}, {"MD4;", true}, {"MD7;", true},
        {"FN0;", true}, {"FN1;", true}, {"IF;", true},
        {"FA00145900000;", true}, {"FB00437000000;", true}, {"FA01000000000;", true},
        {"FA004353DC0;", false},        // a frequency cut by the next band block
        {"FA001459DC1;", false},
        {"DCFA00145900000;", false},    // a band block cut before its ";"
        {"FA0014590000;", false},       // ten digits: a byte lost
        {"FA00000000000;", false},      // zero frequency
        {std::string("DC0;\0   ", 8), false},   // fill bytes belong to no command
        {std::string("\0   DC0;", 8), false},
        {"DC2;", false}, {"MD5;", false}, {"MD0;", false}, {"FA;", false}, {"ZZ1;", false},
        {"FC00145900000;", false}, {"FA0014590000X;", false}, {"FA00145900000", false},
    };
    for (const auto& c : cases) EXPECT_EQ(trx_driver_text(c.raw), c.exact) << c.raw;

    TrxModel m;
    m.feed(std::string("DC0;MD4;FA004353DC0;\0   MD4;", 28), 0);
    ASSERT_EQ(m.log.size(), 4u);
    EXPECT_TRUE(m.log[0].exact && m.log[1].exact);
    EXPECT_FALSE(m.log[2].exact);
    EXPECT_EQ(m.log[3].text, "MD4;");   // the fill is dropped from the text ...
    EXPECT_FALSE(m.log[3].exact);       // ... but not forgotten
}

TEST(TrxModel, LinkTestAnswerIs38BytesWithTheFrequency)
{
    TrxModel m;
    m.feed("DC1;MD4;FA00435000000;", 0);
    std::string a = m.feed("IF;", 0);
    ASSERT_EQ(a.size(), 38u);
    EXPECT_EQ(a.substr(0, 13), "IF00435000000");
    EXPECT_EQ(a.back(), ';');
    EXPECT_EQ(a[29], '4');   // the mode of the selected band
}

TEST(TrxModel, SilentAndLongAnswers)
{
    TrxModel silent;
    silent.mode = TrxMode::silent;
    EXPECT_EQ(silent.feed("IF;ZZ;", 0), "");
    EXPECT_EQ(silent.log.size(), 2u);

    TrxModel chatty;
    chatty.mode = TrxMode::long_answer;
    EXPECT_GT(chatty.feed("IF;", 0).size(), 38u);
}

namespace {

int dial(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    if (connect(fd, (sockaddr*)&a, sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads what arrives within `ms`; returns "" on timeout, "<EOF>" appended
// when the peer closed.
std::string read_for(int fd, int ms)
{
    std::string s;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return s + "<EOF>";
        s.append(buf, (size_t)n);
    }
    return s;
}

void send_text(int fd, const std::string& s) { ASSERT_EQ(write(fd, s.data(), s.size()), (ssize_t)s.size()); }

bool wait_for_commands(const TrxSim& sim, size_t n)
{
    for (int i = 0; i < 200; i++) {
        if (sim.commands().size() >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(TrxSim, AnswersOnAFreePortAndLogsWithTimestamps)
{
    TrxSim a, b;   // two at once: each gets its own port
    ASSERT_TRUE(a.listening());
    ASSERT_NE(a.port(), 0);
    EXPECT_NE(a.port(), b.port());
    int fd = dial(a.port());
    ASSERT_GE(fd, 0);
    send_text(fd, "IF;");
    EXPECT_EQ(read_for(fd, 300).size(), 38u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    send_text(fd, "DC1;MD4;");
    ASSERT_TRUE(wait_for_commands(a, 3));
    close(fd);
    auto cmds = a.commands();
    EXPECT_EQ(trx_joined(cmds), "IF;DC1;MD4;");
    EXPECT_GE(cmds[1].start_ms - cmds[0].ms, 50);
    EXPECT_EQ(cmds[2].start_ms, cmds[1].start_ms) << "both came in one segment";
    EXPECT_EQ(a.band(1).mode, 4);
    EXPECT_EQ(a.selected_band(), 1);
}

TEST(TrxSim, DropsTheLineAfterNCommandsAndStaysDown)
{
    TrxSimOptions o;
    o.drop_after = 2;
    TrxSim sim(o);
    int fd = dial(sim.port());
    ASSERT_GE(fd, 0);
    send_text(fd, "DC0;DC1;MD4;");
    std::string got = read_for(fd, 300);
    EXPECT_NE(got.find("<EOF>"), std::string::npos);
    close(fd);
    EXPECT_TRUE(sim.dropped());
    EXPECT_EQ(trx_joined(sim.commands()), "DC0;DC1;");
    EXPECT_EQ(sim.received(), "DC0;DC1;");
    int again = dial(sim.port());   // a redial is closed at once
    if (again >= 0) {
        EXPECT_NE(read_for(again, 300).find("<EOF>"), std::string::npos);
        close(again);
    }
}

TEST(TrxSim, SilentRigSendsNothing)
{
    TrxSimOptions o;
    o.mode = TrxMode::silent;
    TrxSim sim(o);
    int fd = dial(sim.port());
    ASSERT_GE(fd, 0);
    send_text(fd, "IF;");
    EXPECT_EQ(read_for(fd, 200), "");
    close(fd);
    EXPECT_EQ(trx_joined(sim.commands()), "IF;");
}
