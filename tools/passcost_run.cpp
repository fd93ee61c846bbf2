/*
 * Measures the DOS driver by running it in DOSBox and reading back the text its meter tools print.
 * One entry point records instruction counts per timer tick and sorts them into kinds of work
 * pass; the other feeds COM2 a steady character stream while the driver tracks, and reports what
 * was received and lost. Both first queue the whole DOS script on a station, run it with go(), and
 * only then read statuses and outputs, so a result stays not ok until every check has passed. The
 * tick figures are read against a baseline recorded before the driver is installed.
 */
#include "tools/passcost_run.h"
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <cstring>
#include <fstream>
#include "bench/host/harness.h"
#include "bench/host/linefeed.h"

namespace passcost {

// A line that does not yield all six fields is dropped without an error, so callers judge a
// recording by how many ticks come back.
std::vector<Tick> parse_ticks(const std::string& text)
{
    std::vector<Tick> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        Tick t;
        std::istringstream w(l);
        if (w >> t.cycles >> t.loops >> t.serial >> t.phase_before >> t.phase_after >> t.cmd) v.push_back(t);
    }
    return v;
}

// The command test comes first because a tick that takes a command may also move the phase, and
// would otherwise be counted as an ordinary pass. A phase change outside the listed steps, such as
// 5 to 9, is other.
Kind kind_of(const Tick& t)
{
    if (t.cmd != 0) return Kind::command;
    if (t.phase_before == 0 && t.phase_after == 0) return Kind::between;
    if (t.phase_before == 0 && t.phase_after == 1) return Kind::phase0;
    if (t.phase_before == 20 && t.phase_after == 0) return Kind::phase20;
    if (t.phase_before >= 1 && t.phase_before <= 19 && t.phase_after == t.phase_before + 1) return Kind::counting;
    return Kind::other;
}

// Takes its argument by value because it sorts it. With an even count the median is the upper
// middle value: 1, 2, 3, 4 gives 3. An empty list returns n as 0.
Figure figure(std::vector<uint32_t> v)
{
    Figure f;
    f.n = (int)v.size();
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    f.max = v.back();
    f.median = v[v.size() / 2];
    return f;
}

namespace {

uint32_t median_of(const std::vector<Tick>& v, bool loops)
{
    std::vector<uint32_t> x;
    // The first record's loop count covers only part of a tick.
    for (size_t i = loops ? 1 : 0; i < v.size(); ++i) x.push_back(loops ? v[i].loops : v[i].cycles);
    return figure(x).median;
}

std::string hex(int v)
{
    return bench::hex((uint32_t)v);
}

}  // namespace

PathResult run_path(bool coprocessor, const Options& o)
{
    PathResult res;
    bench::StationOptions so;
    so.cycles = "fixed " + std::to_string(o.cycles);
    so.cputype = "pentium_slow";   // the cycle counter
    so.timeout_s = o.timeout_s;
    bench::Station s(coprocessor ? "passcost-fpu" : "passcost-soft", so);
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE", "PASSCOST"}) s.tool(t);
    if (!s.missing().empty()) {
        res.error = "not built: " + s.missing();
        return res;
    }
    const int phase = bench::resident_offset("upd_phase"), cmd = bench::resident_offset("upd_command"),
              icount = bench::resident_offset("icount"), interval = bench::resident_offset("interval");
    // A negative offset means the field was not found; without the phase and command fields the
    // ticks could not be classified.
    if (phase < 0 || cmd < 0 || icount < 0 || interval < 0) {
        res.error = "field offsets of the DOS build unknown";
        return res;
    }
    const std::string fields = hex(phase) + " " + hex(cmd);
    const std::string wait = fields + " " + hex(icount) + " " + hex(interval);

    if (!coprocessor) s.line("PROBE NOFPU");
    // Recorded before SEREXT and PARTNER are loaded. The BASE recording repeats it with both
    // resident but still without the driver, so that base can be subtracted from later ticks to
    // leave the driver's share.
    s.line("PASSCOST REC 40 > BIOS.OUT");
    s.line("SEREXT");
    s.line("PARTNER");
    s.line("PASSCOST REC 40 > BASE.OUT");
    // Band 2 shown, both bands updated, the display on: phase 0 computes,
    // shows and sends band 2; phase 20 computes and sends band 1.
    s.step("INST", "SINTROVA /ui=36");
    s.line("PROBE RR 3EB92A737110E454");
    // One command slot: each command must be taken before the next.
    s.line("PROBE CALL 1C");
    s.line("PROBE WAIT 2");
    s.line("PROBE CALL 23");
    s.line("PROBE WAIT 2");
    s.line("PASSCOST REC 130 " + fields + " > CYCLE.OUT");
    const std::vector<std::pair<std::string, std::string>> cmds = {
        {"CMD19", "19 09 435000000"},   // a base frequency: band 2 recomputed, then phase 0
        {"CMD13", "13"},                // a tuning step, then phase 0
    };
    for (const auto& [name, args] : cmds) s.line("PASSCOST CMD 3 " + wait + " " + args + " > " + name + ".OUT");
    const std::vector<std::pair<int, std::string>> svc = {
        {0x03, "03"}, {0x19, "19 09 435000000"}, {0x21, "21"}, {0x1C, "1C"}};
    // The file name must be built exactly as in the loop that reads these outputs back.
    for (const auto& [fn, args] : svc) s.line("PASSCOST SVC " + args + " > S" + bench::hex((uint32_t)fn, 2) + ".OUT");
    s.screen_dump("END");
    auto r = s.go();
    // Removes the station folder on every return from here on, unless it is to be kept.
    struct Cleanup {
        std::string dir;
        bool keep;
        ~Cleanup() { if (!keep) std::filesystem::remove_all(dir); }
    } cleanup{s.folder(), o.keep};
    if (r.timed_out) {
        res.error = "DOSBox timed out";
        return res;
    }
    if (s.status("INST") != 0) {
        res.error = "the driver did not install (status " + std::to_string(s.status("INST")) + "): " + s.out("INST") +
                    "\n" + r.log;
        return res;
    }
    auto bios = parse_ticks(s.out("BIOS")), base = parse_ticks(s.out("BASE")), cycle = parse_ticks(s.out("CYCLE"));
    // Half of the 40 baseline ticks and 100 of the 130 cycle ticks are enough; fewer would make
    // the medians and maxima unreliable.
    if (bios.size() < 20 || base.size() < 20 || cycle.size() < 100) {
        res.error = "PASSCOST recorded too little";
        return res;
    }
    res.bios = median_of(bios, false);
    res.base = median_of(base, false);
    res.base_loops = median_of(base, true);
    for (size_t i = 0; i < cycle.size(); ++i) {
        const Kind k = kind_of(cycle[i]);
        res.ticks[k].push_back(cycle[i]);
        // The next tick's loop count tells what this tick left over.
        if (i + 1 < cycle.size()) {
            const uint32_t l = cycle[i + 1].loops;
            // Each foreground loop short of the baseline stands for 3 instructions: with a
            // baseline of 1000 loops, 900 gives 300. The test for a smaller count keeps the
            // unsigned subtraction from wrapping. The result still includes the interrupt's own
            // excess over base, which the caller subtracts.
            res.whole[k].push_back(l < res.base_loops ? 3 * (res.base_loops - l) : 0);
        }
    }
    for (const auto& [name, args] : cmds) {
        auto t = parse_ticks(s.out(name));
        if (t.empty()) continue;
        res.commands[name].push_back(t[0]);
        // The second record shows what the first, the command's tick, took from the foreground.
        if (t.size() > 1)
            res.command_whole[name].push_back(t[1].loops < res.base_loops ? 3 * (res.base_loops - t[1].loops) : 0);
    }
    for (const auto& [fn, args] : svc) {
        std::istringstream in(s.out("S" + bench::hex((uint32_t)fn, 2)));
        std::string ah;
        uint32_t c = 0;
        // The leading word is read only to reach the count; if either fails to parse, the function
        // gets no entry.
        if (in >> ah >> c) res.service[fn] = c;
    }
    res.ok = true;
    return res;
}

namespace {

// The partner's schedule: one range rate a second, a satellite passing
// from receding to approaching (range rate / c from +2e-5 to -2e-5).
void write_schedule(const std::string& path, int values)
{
    std::ofstream f(path, std::ios::binary);
    // Header of two 16-bit words: the ticks between deliveries, then the number of doubles that
    // follow.
    const uint16_t head[2] = {18, (uint16_t)values};
    f.write((const char*)head, sizeof head);
    for (int i = 0; i < values; ++i) {
        // Three values give 2e-5, 0 and -2e-5; a single value divides by 1 instead of 0.
        double r = 2e-5 - 4e-5 * i / (values > 1 ? values - 1 : 1);
        f.write((const char*)&r, sizeof r);
    }
}

}  // namespace

FifoResult run_fifoless(const FifoOptions& o)
{
    FifoResult res;
    bench::LineFeed feed(960);   // 9600 bit/s, 10 bits a character
    // The listener must exist before the station is set up, because its port number goes into the
    // DOSBox configuration.
    if (!feed.port()) {
        res.error = "no listener for COM2";
        return res;
    }
    bench::StationOptions so;
    so.cycles = "fixed " + std::to_string(o.cycles);
    // rxdelay:0: the emulated UART takes the next character when it is due
    // and overruns if the last one was not read, instead of holding the
    // line back for up to 20 ms.
    so.serial_extra = {"serial2=nullmodem server:127.0.0.1 port:" + std::to_string(feed.port()) +
                       " transparent:1 rxdelay:0"};
    // About 18 ticks a second, plus a minute to spare: 7200 ticks at speedup 8 allow 60 + 400 / 8
    // = 110 seconds.
    so.timeout_s = 60 + o.ticks / 18 / std::max(1, o.speedup);
    bench::Station s(o.coprocessor ? "fifoless-fpu" : "fifoless-soft", so);
    struct Cleanup {
        std::string dir;
        bool keep;
        ~Cleanup() { if (!keep) std::filesystem::remove_all(dir); }
    } cleanup{s.folder(), o.keep};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE", "RXCOUNT"}) s.tool(t);
    if (!s.missing().empty()) {
        res.error = "not built: " + s.missing();
        return res;
    }
    // One value a second, plus two to cover the rounded-down division: 7200 ticks need 402.
    write_schedule(s.folder() + "/PASS.SCH", std::min(4000, o.ticks / 18 + 2));
    if (!o.coprocessor) s.line("PROBE NOFPU");
    s.line("SEREXT");
    s.line("PARTNER PASS.SCH");
    s.step("INST", "SINTROVA /ui=18");
    s.line("PROBE CALL 1C");
    s.line("PROBE WAIT 2");
    s.line("PROBE CALL 23");
    s.line("PROBE WAIT 2");
    // Speedup 8 gives a divisor of 8192. The timer is sped up only after installation and setup,
    // and a divisor of 0, which the PIT counts as 65536, restores the normal rate afterwards.
    if (o.speedup > 1) s.line("PROBE PIT " + bench::hex((uint32_t)(65536 / o.speedup)));
    s.line("RXCOUNT 2 " + std::to_string(o.ticks) + " > RX.OUT");
    if (o.speedup > 1) s.line("PROBE PIT 0");
    auto r = s.go();
    feed.stop();
    res.sent = feed.sent();
    if (r.timed_out) {
        res.error = "DOSBox timed out";
        return res;
    }
    if (s.status("INST") != 0) {
        res.error = "the driver did not install: " + s.out("INST");
        return res;
    }
    std::istringstream in(s.out("RX"));
    std::string w1, w2, w3, w4;
    int fifo = 0;
    // The output alternates labels and numbers, and only the first label is checked.
    if (!(in >> w1 >> res.received >> w2 >> res.lost >> w3 >> res.overruns >> w4 >> fifo) || w1 != "received") {
        res.error = "RXCOUNT: " + s.out("RX");
        return res;
    }
    res.fifo_left = fifo != 0;
    // Counts frequency commands by prefix, showing how much the driver sent during the run.
    for (const auto& c : s.trx().commands())
        if (c.text.rfind("FA", 0) == 0 || c.text.rfind("FB", 0) == 0) ++res.updates;
    res.ok = true;
    return res;
}

}  // namespace passcost
