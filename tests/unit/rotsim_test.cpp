// The bench's rotor simulator from literal protocol strings: what it takes,
// what it refuses, how it turns and what it answers; and its TCP line.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "bench/host/rotsim.h"

using namespace bench;

namespace {

// Feeds literal protocol strings to a RotModel and compares its answer, its log and its position,
// then repeats an exchange with a RotSim over a loopback socket. The table tests put each line
// beside its expected answer and verdict, and expect_lines gives every row a fresh model, so no
// row depends on another. The turning test passes the clock in as seconds and never waits; the
// socket test runs in real time and sleeps between its writes.
struct LineCase {
    const char* bytes;
    const char* answer;
    bool ok;
};

void expect_lines(RotProto proto, const LineCase* cases, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        RotModel m;
        m.proto = proto;
        EXPECT_EQ(m.feed(cases[i].bytes, 0), cases[i].answer) << cases[i].bytes;
        // The log must hold exactly one entry before log[0] is read. A failure here leaves this
        // helper and its remaining rows, but the calling test goes on.
        ASSERT_EQ(m.log.size(), 1u) << cases[i].bytes;
        EXPECT_EQ(m.log[0].ok, cases[i].ok) << cases[i].bytes;
    }
}

TEST(RotSim, Gs232CommandsParsedStrictly)
{
    // W takes exactly three digits, one space and three digits. 450 and 180 are the last values
    // accepted, 451 and 181 the first refused; a refusal answers "?>" where an accepted move
    // answers a bare carriage return.
    const LineCase cases[] = {
        {"W123 045\r", "\r", true},
        {"W450 180\r", "\r", true},
        {"S\r", "\r", true},
        {"C2\r", "AZ=000  EL=000\r\n\r", true},
        {"W12 045\r", "?>\r", false},
        {"W123 45\r", "?>\r", false},
        {"W123  045\r", "?>\r", false},
        {"W123 045 \r", "?>\r", false},
        {"W451 000\r", "?>\r", false},    // beyond the range
        {"W123 181\r", "?>\r", false},
        {"w123 045\r", "?>\r", false},
        {"W12a 045\r", "?>\r", false},
        {"C2;\r", "?>\r", false},
        {"AZ123.0 EL45.0\r", "?>\r", false},
    };
    expect_lines(RotProto::gs232, cases, sizeof cases / sizeof cases[0]);
}

TEST(RotSim, EasycommCommandsParsedStrictly)
{
    // A refused line is as silent here as an accepted move, so only the ok flag in the log tells
    // them apart. Exactly one decimal is wanted, and the limits bite at a tenth: 450.0 passes,
    // 450.1 does not.
    const LineCase cases[] = {
        {"AZ123.4 EL45.6\n", "", true},
        {"AZ123.4 EL45.6\r\n", "", true},
        {"AZ0.0 EL0.0\n", "", true},
        {"AZ450.0 EL180.0\n", "", true},
        {"AZ EL\n", "AZ0.0 EL0.0\n", true},
        {"AZ EL \n", "AZ0.0 EL0.0\n", true},    // as Hamlib sends it
        {"SA SE\n", "", true},
        {"AZ123 EL45.6\n", "", false},
        {"AZ123.45 EL45.6\n", "", false},
        {"AZ450.1 EL0.0\n", "", false},
        {"AZ1.0 EL180.1\n", "", false},
        {"AZ-1.0 EL0.0\n", "", false},
        {"AZ12a.0\n", "", false},
        {"W123 045\n", "", false},
    };
    expect_lines(RotProto::easycomm, cases, sizeof cases / sizeof cases[0]);
}

TEST(RotSim, TurnsAtItsSpeedWithinTheRange)
{
    RotModel m;
    m.range = 450;
    // Position and target are set together, so the model starts at rest at 10 degrees.
    m.az = m.to_az = 10;
    m.feed("W350 030\r", 0);
    m.advance(10);   // 60 degrees up from 10, never down through the stop
    EXPECT_DOUBLE_EQ(m.az, 70);
    EXPECT_DOUBLE_EQ(m.el, 30);   // reached after 5 s
    // At 6 degrees a second the ten seconds since the last step add 60 to 70. The query's own time
    // moves the model before it answers.
    EXPECT_EQ(m.feed("C2\r", 20), "AZ=130  EL=030\r\n\r");
    m.feed("S\r", 20);
    m.advance(100);
    EXPECT_DOUBLE_EQ(m.az, 130);
    // a command cut over two reads is one command; an empty line is none
    m.feed("W0", 100);
    m.feed("00 000\r\r\n", 100);
    // The four are W350, C2, S and the rejoined W000.
    EXPECT_EQ(m.log.size(), 4u);
    EXPECT_EQ(m.malformed(), 0);
    m.advance(200);
    EXPECT_DOUBLE_EQ(m.az, 0);

    RotModel e;
    e.proto = RotProto::easycomm;
    e.feed("AZ90.0 EL10.0\n", 0);
    // Azimuth has turned 5 x 6 = 30 degrees of its 90, while elevation reached 10 and stayed
    // there.
    EXPECT_EQ(e.feed("AZ EL\n", 5), "AZ30.0 EL10.0\n");
}

// Over TCP, as DOSBox's nullmodem connects: commands in, answers out, and
// a redial after a hang-up is served.
TEST(RotSim, ServesItsLine)
{
    RotSimOptions o;
    // Fast enough for a turn of 100 degrees to finish within the 300 ms sleep before the position
    // is asked.
    o.speed = 1000;
    RotSim sim(o);
    ASSERT_TRUE(sim.listening());
    for (int dial = 0; dial < 2; dial++) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)sim.port());
        ASSERT_EQ(connect(fd, (sockaddr*)&a, sizeof a), 0);
        std::string cmd = dial ? "W200 010\r" : "W100 020\r";
        ASSERT_EQ(write(fd, cmd.data(), cmd.size()), (ssize_t)cmd.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(write(fd, "C2\r", 3), 3);
        std::string got;
        // Waits about a second at most, 50 polls of 20 ms. The move's answer is a lone carriage
        // return without a newline, so the loop reads on past it to the position line.
        for (int i = 0; i < 50 && got.find('\n') == std::string::npos; i++) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[64];
                ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0) break;
                got.append(buf, (size_t)n);
            }
        }
        close(fd);
        EXPECT_EQ(got, dial ? "\rAZ=200  EL=010\r\n\r" : "\rAZ=100  EL=020\r\n\r");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Two commands on each of two connections: the log carries on across the hang-up.
    EXPECT_EQ(sim.lines().size(), 4u);
}

}  // namespace
