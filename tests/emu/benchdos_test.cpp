// The bench's DOS programs in DOSBox: the serial extension against a host
// TCP listener that stands in for the transceiver, the partner against a
// catcher on the service interrupt, and the probe's own commands.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <algorithm>
#include <cstdio>
#include <cstring>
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

// A scenario with the listener on serial port `com`.
DosboxRun serial_run(const char* name, int com, Listener& l)
{
    l.start();
    DosboxRun run;
    run.folder = make_scenario_dir(name);
    run.config = {"[serial]", nullmodem_line(com, l.port)};
    put_programs(run.folder, {"SEREXT.COM", "SXLOG.COM", "PROBE.COM"});
    return run;
}

}  // namespace

TEST(Serext, BlockTransfersPresenceAndCallLog)
{
    Listener l;
    l.trigger = "IF;";
    l.reply = "IF00014500000+00000000004;";
    DosboxRun run = serial_run("serext", 1, l);
    std::string block;
    for (int i = 0; i < 30; ++i) block += (char)('A' + i % 26 + (i >= 26 ? 6 : 0));
    run.autoexec = {
        "SXLOG 1 > INST.TXT",
        "SXLOG 1 > AGAIN.TXT",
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
        "PROBE SER 1 07",
        "PROBE WAIT 2",
        "PROBE SERLOG LOG.TXT",
    };
    auto r = run_dosbox(run);
    std::string got = l.finish();
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(read_text(run.folder + "/INST.TXT"), "SEREXT: serving COM1 at 3F8h, IRQ 4 (16550A, FIFO used)\r\n");
    EXPECT_EQ(read_text(run.folder + "/AGAIN.TXT"), "SEREXT: COM1 is already served\r\n");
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
              "0A 00 00\r\n"
              "07 00 00\r\n");
}

// COM2 runs on the other interrupt line; calls for COM1 now go on to the BIOS.
TEST(Serext, SecondPortOnItsOwnLine)
{
    Listener l;
    l.trigger = "FA;";
    l.reply = "FA00435000000;";
    DosboxRun run = serial_run("serext2", 2, l);
    run.autoexec = {
        "SEREXT 2 > INST.TXT",
        "PROBE SER 1 04 > P1.TXT",
        "PROBE SER 2 04 > P2.TXT",
        "PROBE SWRITE 2 46413B > W.TXT",
        "PROBE WAIT 8",
        "PROBE SREAD 2 64 > R.TXT",
    };
    auto r = run_dosbox(run);
    std::string got = l.finish();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(read_text(run.folder + "/INST.TXT"), "SEREXT: serving COM2 at 2F8h, IRQ 3 (16550A, FIFO used)\r\n");
    EXPECT_NE(regs_of(read_text(run.folder + "/P1.TXT"))["AX"], 0xAA55u);
    EXPECT_EQ(regs_of(read_text(run.folder + "/P2.TXT"))["AX"], 0xAA55u);
    EXPECT_EQ(got, "FA;");
    EXPECT_EQ(read_text(run.folder + "/R.TXT"), "CX=000E " + hex(l.reply, " ") + "\r\n");
}

namespace {

struct Delivery {
    unsigned count;   // deliveries so far
    double value;
    unsigned tick;
};

Delivery delivery_of(const std::string& line)
{
    auto r = regs_of(line);
    Delivery d;
    d.count = r["AX"];
    uint16_t w[4] = {(uint16_t)r["BX"], (uint16_t)r["CX"], (uint16_t)r["DX"], (uint16_t)r["SI"]};
    memcpy(&d.value, w, 8);
    d.tick = r["DI"];
    return d;
}

const std::string partner_sig = "Quandrel+Pellumar";

}  // namespace

TEST(Partner, DeliversScheduleEveryPeriodAndStaysOnLastValue)
{
    DosboxRun run;
    run.folder = make_scenario_dir("partner");
    put_programs(run.folder, {"PARTNER.COM", "PROBE.COM", "CATCH64.COM"});
    const std::vector<double> rates = {1.5e-6, -2.25e-5, 0.125};
    write_text(run.folder + "/SCHED.BIN", schedule(3, rates));
    run.autoexec = {"PARTNER SCHED.BIN > INST.TXT", "PROBE WAIT 4", "CATCH64", "PROBE WAIT 17"};
    for (int i = 0; i < 5; ++i) run.autoexec.push_back("PROBE CALL 50 " + std::to_string(i) + " > D" + std::to_string(i) + ".TXT");
    auto r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(read_text(run.folder + "/INST.TXT"), "PARTNER: 3 values every 3 ticks\r\n");

    // Ticks before the catcher was there did not count: the first value
    // came first, then one every 3 ticks, the last one repeated.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Delivery d = delivery_of(read_text(run.folder + "/D" + std::to_string(i) + ".TXT"));
        EXPECT_GE(d.count, 5u);
        EXPECT_EQ(d.value, rates[std::min(i, 2)]);
        if (i) {
            Delivery p = delivery_of(read_text(run.folder + "/D" + std::to_string(i - 1) + ".TXT"));
            EXPECT_EQ((uint16_t)(d.tick - p.tick), 3u);
        }
    }
}

TEST(Partner, SignatureOnlyWithoutFileAndProbeTools)
{
    DosboxRun run;
    run.folder = make_scenario_dir("partnersig");
    put_programs(run.folder, {"PARTNER.COM", "PROBE.COM", "CATCH64.COM"});
    write_text(run.folder + "/SHORT.BIN", schedule(1, {1.0, 2.0}).substr(0, 15));
    write_text(run.folder + "/LONG.BIN", std::string("\x01\x00\xA1\x0F", 4));   // 4001 values
    unsigned ncaught = symbol("CATCH64", "ncaught");
    ASSERT_NE(ncaught, 0u);
    char poke[64];
    snprintf(poke, sizeof poke, "PROBE POKE %X 0700", ncaught);
    char peek[64];
    snprintf(peek, sizeof peek, "PROBE PEEK %X 2 > PEEK.TXT", ncaught);
    run.autoexec = {
        "PARTNER SHORT.BIN > SHORT.TXT",
        "if errorlevel 1 echo refused> SHORTST.TXT",
        "PARTNER LONG.BIN > LONG.TXT",
        "PARTNER NONE.BIN > NONE.TXT",
        "PROBE CALL 50 > NOSVC.TXT",
        "if errorlevel 1 echo refused> NOSVCST.TXT",
        "PARTNER > INST.TXT",
        "PARTNER > AGAIN.TXT",
        "if errorlevel 1 echo refused> AGAINST.TXT",
        "CATCH64",
        "PROBE WAIT 4",
        "PROBE CALL 50 0 > D0.TXT",
        "PROBE ENTRY 63 1C > SIG.TXT",
        "PROBE VEC 63 > VEC.TXT",
        poke,
        peek,
        "PROBE CALL 50 0 > D1.TXT",
        "echo SCREEN-MARK",
        "PROBE SCREEN SCR.BIN",
        // 2000 ticks: under half a second at the fast rate, nearly two
        // minutes at the normal one, far beyond the run's time limit.
        "PROBE PIT 0100",
        "PROBE WAIT 2000",
        "PROBE PIT 0",
        "echo done> PIT.TXT",
    };
    run.timeout_s = 20;
    auto r = run_dosbox(run);
    ASSERT_FALSE(r.timed_out) << r.log;

    EXPECT_EQ(read_text(run.folder + "/SHORT.TXT"), "PARTNER: SHORT.BIN is too short\r\n");
    EXPECT_EQ(read_text(run.folder + "/SHORTST.TXT"), "refused\r\n");
    EXPECT_EQ(read_text(run.folder + "/LONG.TXT"), "PARTNER: 4001 values, at most 4000\r\n");
    EXPECT_EQ(read_text(run.folder + "/NONE.TXT"), "PARTNER: cannot open NONE.BIN\r\n");
    EXPECT_EQ(read_text(run.folder + "/NOSVC.TXT"), "PROBE: INT 64h not set\r\n");
    EXPECT_EQ(read_text(run.folder + "/NOSVCST.TXT"), "refused\r\n");
    EXPECT_EQ(read_text(run.folder + "/INST.TXT"), "PARTNER: signature only\r\n");
    EXPECT_EQ(read_text(run.folder + "/AGAIN.TXT"), "PARTNER: already resident\r\n");
    EXPECT_EQ(read_text(run.folder + "/AGAINST.TXT"), "refused\r\n");

    // No schedule, no delivery; the signature at offset 10 behind a short
    // jump over the block.
    EXPECT_EQ(delivery_of(read_text(run.folder + "/D0.TXT")).count, 0u);
    std::string sig = read_text(run.folder + "/SIG.TXT");
    ASSERT_EQ(sig.size(), 28u * 3 + 1);
    EXPECT_EQ(sig.substr(0, 2), "EB");
    EXPECT_EQ(sig.substr(30, 17 * 3 - 1), hex(partner_sig, " "));

    std::string vec = read_text(run.folder + "/VEC.TXT");
    char off[8];
    snprintf(off, sizeof off, "%04X", symbol("PARTNER", "bench_isr63"));
    ASSERT_EQ(vec.size(), 11u);
    EXPECT_EQ(vec.substr(5, 4), off);

    // POKE and PEEK reach the catcher's memory: its count now reads 7.
    EXPECT_EQ(read_text(run.folder + "/PEEK.TXT"), "07 00\r\n");
    EXPECT_EQ(delivery_of(read_text(run.folder + "/D1.TXT")).count, 7u);

    std::string scr = read_text(run.folder + "/SCR.BIN");
    ASSERT_EQ(scr.size(), 4000u);
    std::string chars;
    for (size_t i = 0; i < scr.size(); i += 2) chars += scr[i];
    EXPECT_NE(chars.find("SCREEN-MARK"), std::string::npos);
    EXPECT_EQ(read_text(run.folder + "/PIT.TXT"), "done\r\n");
}

// A block write from inside the timer tick, where every hardware interrupt
// is held at the controller, returns at once; the bytes leave after it.
TEST(Serext, BlockWriteFromTheTimerTickLeavesAfterIt)
{
    Listener l;
    DosboxRun run = serial_run("serexttick", 1, l);
    put_programs(run.folder, {"PARTNER.COM", "CATCH64.COM"});
    write_text(run.folder + "/SCHED.BIN", schedule(4, {1e-6}));
    run.autoexec = {"SEREXT 1", "PARTNER SCHED.BIN", "CATCH64 3", "PROBE WAIT 20", "PROBE CALL 50 0 > D.TXT"};
    auto r = run_dosbox(run);
    std::string got = l.finish();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_GE(delivery_of(read_text(run.folder + "/D.TXT")).count, 4u);
    const std::string block = "FA00435000000;FB00145000000;DC1;MD4;";
    EXPECT_EQ(got, block + block + block);
}
