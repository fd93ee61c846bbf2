// The bench's DOS programs in DOSBox: the serial extension against a host
// TCP listener that stands in for the transceiver, the partner against a
// catcher on the service interrupt, and the probe's own commands.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "bench/host/dosbox.h"

using namespace bench;

namespace {

// Accepts DOSBox's nullmodem connection, keeps every byte it receives and
// answers `reply` once `trigger` has arrived.
struct Listener {
    int fd = -1;
    int port = 0;
    std::string trigger, reply;
    std::mutex m;
    std::string got;
    std::atomic<bool> stop{false};
    std::thread th;

    void start()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ASSERT_EQ(bind(fd, (sockaddr*)&a, sizeof a), 0);
        ASSERT_EQ(listen(fd, 1), 0);
        socklen_t len = sizeof a;
        getsockname(fd, (sockaddr*)&a, &len);
        port = ntohs(a.sin_port);
        th = std::thread([this] { serve(); });
    }

    void serve()
    {
        int c = -1;
        while (!stop && c < 0) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) c = accept(fd, nullptr, nullptr);
        }
        bool replied = trigger.empty();
        while (!stop && c >= 0) {
            pollfd p = {c, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char b[512];
            ssize_t n = recv(c, b, sizeof b, 0);
            if (n <= 0) break;
            std::lock_guard<std::mutex> g(m);
            got.append(b, (size_t)n);
            if (!replied && got.find(trigger) != std::string::npos) {
                replied = true;
                (void)!send(c, reply.data(), reply.size(), 0);
            }
        }
        if (c >= 0) close(c);
    }

    std::string finish()
    {
        stop = true;
        if (th.joinable()) th.join();
        close(fd);
        std::lock_guard<std::mutex> g(m);
        return got;
    }
};

std::string serial_line(int port) { return "serial1=nullmodem server:127.0.0.1 port:" + std::to_string(port) + " transparent:1"; }

void put_programs(const std::string& folder, std::initializer_list<const char*> names)
{
    for (const char* n : names) put_file(folder, dos_bin_dir() + "/" + n, n);
}

std::string hex(const std::string& bytes, const char* sep)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(b, sizeof b, "%02X", (unsigned char)bytes[i]);
        if (i) s += sep;
        s += b;
    }
    return s;
}

// The words of a PROBE register line.
std::map<std::string, unsigned> regs_of(const std::string& line)
{
    std::map<std::string, unsigned> r;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        if (w.size() == 7 && w[2] == '=') r[w.substr(0, 2)] = (unsigned)std::stoul(w.substr(3), nullptr, 16);
    return r;
}

// Offset of a symbol of a DOS program, from its ELF symbol table.
unsigned symbol(const char* prog, const char* name)
{
    std::string cmd = std::string(SINTROVA_NM) + " " + dos_bin_dir() + "/" + prog + ".elf";
    FILE* p = popen(cmd.c_str(), "r");
    char line[256];
    unsigned v = 0;
    while (p && fgets(line, sizeof line, p)) {
        unsigned a;
        char t;
        char s[200];
        if (sscanf(line, "%x %c %199s", &a, &t, s) == 3 && std::string(s) == name) v = a;
    }
    if (p) pclose(p);
    return v;
}

std::string schedule(uint16_t period, const std::vector<double>& v)
{
    std::string s;
    s.append((const char*)&period, 2);
    uint16_t n = (uint16_t)v.size();
    s.append((const char*)&n, 2);
    for (double d : v) s.append((const char*)&d, 8);
    return s;
}

}  // namespace

TEST(Serext, BlockTransfersPresenceAndCallLog)
{
    Listener l;
    l.trigger = "IF;";
    l.reply = "IF00014500000+00000000004;";
    l.start();
    DosboxRun run;
    run.folder = make_scenario_dir("serext");
    run.config = {"[serial]", serial_line(l.port)};
    put_programs(run.folder, {"SEREXT.COM", "PROBE.COM"});
    std::string block;
    for (int i = 0; i < 30; ++i) block += (char)('A' + i % 26 + (i >= 26 ? 6 : 0));
    run.autoexec = {
        "SEREXT 1 > INST.TXT",
        "SEREXT 1 > AGAIN.TXT",
        "PROBE SER 1 04 > P1.TXT",
        "PROBE SER 2 04 > P2.TXT",
        "PROBE SER 1 09 01",
        "PROBE SER 1 09 04",
        "PROBE SER 1 00 E3",
        "PROBE SREAD 1 64 > R0.TXT",
        "PROBE SWRITE 1 49463B > W1.TXT",
        "PROBE WAIT 8",
        "PROBE SER 1 08 > DR.TXT",
        "PROBE SREAD 1 10 > R1.TXT",
        "PROBE SREAD 1 64 > R2.TXT",
        "PROBE SWRITE 1 " + hex(block, "") + " 20 > W2.TXT",
        "PROBE WAIT 24",
        "PROBE SERLOG LOG.TXT",
    };
    auto r = run_dosbox(run);
    std::string got = l.finish();
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(read_text(run.folder + "/INST.TXT"), "SEREXT: serving COM1\r\n");
    EXPECT_EQ(read_text(run.folder + "/AGAIN.TXT"), "SEREXT: already serving COM1\r\n");
    EXPECT_EQ(regs_of(read_text(run.folder + "/P1.TXT"))["AX"], 0xAA55u);
    EXPECT_NE(regs_of(read_text(run.folder + "/P2.TXT"))["AX"], 0xAA55u);

    // Nothing before the request, then the answer kept while the probe
    // waited, in two reads of at most the asked count.
    EXPECT_EQ(read_text(run.folder + "/R0.TXT"), "CX=0000\r\n");
    EXPECT_EQ(regs_of(read_text(run.folder + "/W1.TXT"))["CX"], 3u);
    auto dr = regs_of(read_text(run.folder + "/DR.TXT"));
    EXPECT_EQ(dr["AX"], 0x0100u | 'I');
    EXPECT_EQ(read_text(run.folder + "/R1.TXT"), "CX=000A " + hex(l.reply.substr(0, 10), " ") + "\r\n");
    EXPECT_EQ(read_text(run.folder + "/R2.TXT"), "CX=0010 " + hex(l.reply.substr(10), " ") + "\r\n");

    // 600 bytes queued at once, all arriving in order behind the request.
    EXPECT_EQ(regs_of(read_text(run.folder + "/W2.TXT"))["CX"], 600u);
    std::string want = "IF;";
    for (int i = 0; i < 20; ++i) want += block;
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.log.find("Overrun"), std::string::npos);

    // Calls for port 2 went on to the BIOS and are not in the log.
    EXPECT_EQ(read_text(run.folder + "/LOG.TXT"),
              "04 00 00\r\n"   // the second SEREXT's presence check
              "04 00 00\r\n"
              "09 00 01\r\n"
              "09 00 04\r\n"
              "00 00 E3\r\n"
              "0B 00 00\r\n"
              "0A 00 00\r\n"
              "08 00 00\r\n"
              "0B 00 00\r\n"
              "0B 00 00\r\n"
              "0A 00 00\r\n");
}
