#include "checks/passcost_run.h"
#include <algorithm>
#include <filesystem>
#include <future>
#include <sstream>
#include <cstring>
#include <fstream>
#include "bench/host/harness.h"
#include "bench/host/linefeed.h"

namespace passcost {

std::vector<Tick> parse_ticks(const std::string& text)
{
    std::vector<Tick> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        Tick t;
        std::istringstream w(l);
        if (w >> t.count >> t.loops >> t.serial >> t.a0 >> t.a1 >> t.b0 >> t.b1 >> t.driver >> t.partner >> t.after)
            v.push_back(t);
    }
    return v;
}

Kind cycle_kind(const Tick& t)
{
    if ((t.b0 & 0xFF) != 0) return Kind::command;   // upd_command is the low byte
    if (t.a0 == 0 && t.a1 == 0) return Kind::between;
    if (t.a0 == 0 && t.a1 == 1) return Kind::phase0;
    if (t.a0 == 20 && t.a1 == 0) return Kind::phase20;
    if (t.a0 >= 1 && t.a0 <= 19 && t.a1 == t.a0 + 1) return Kind::counting;
    return Kind::other;
}

Kind fast_kind(const Tick& t)
{
    const bool turn = t.a0 != t.a1, shown = t.b0 != t.b1;
    if (turn && shown) return Kind::fast_sent_shown;
    if (turn) return t.serial ? Kind::fast_sent : Kind::fast_held;
    return shown ? Kind::fast_shown : Kind::fast_idle;
}

Figure figure(std::vector<uint32_t> v)
{
    Figure f;
    f.n = (int)v.size();
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    f.max = v.back();
    f.median = v[v.size() / 2];
    f.p99 = v[v.size() * 99 / 100];
    return f;
}

uint32_t median_of(const std::vector<Tick>& v)
{
    std::vector<uint32_t> x;
    for (const auto& t : v) x.push_back(t.count);
    return figure(x).median;
}

namespace {

std::string hex(int v) { return bench::hex((uint32_t)v); }

struct Cleanup {
    std::string dir;
    bool keep;
    ~Cleanup() { if (!keep) std::filesystem::remove_all(dir); }
};

std::vector<Sample> samples(const std::vector<Tick>& ticks)
{
    std::vector<Sample> v;
    for (const auto& t : ticks) v.push_back(Sample{t});
    return v;
}

// A station for one run of the benchmark, with the tools and both
// baselines: the BIOS alone, then with the serial extension and the
// partner's signature.
struct Run {
    bench::Station s;
    Run(const char* name, bool coprocessor, const bench::StationOptions& so, const std::string& partner) : s(name, so)
    {
        const std::string prog = partner.substr(0, partner.find(' '));
        for (const char* t : {"SINTROVA", "SEREXT", "PROBE", "PASSCOST"}) s.tool(t);
        s.tool(prog);
        if (!coprocessor) s.line("PROBE NOFPU");
        s.line("PASSCOST REC 40 > BIOS.OUT");
        s.line("SEREXT");
        s.line(partner);
        s.line("PASSCOST REC 40 > BASE.OUT");
    }
};

bench::StationOptions station_options(const Options& o)
{
    bench::StationOptions so;
    so.cycles = "fixed " + std::to_string(o.cycles);
    so.cputype = "pentium_slow";   // the cycle counter
    so.timeout_s = o.timeout_s;
    return so;
}

// Both bands updated and the display on; each command taken before the
// next (one command slot).
void display_and_both_bands(bench::Station& s)
{
    s.line("PROBE CALL 1C");
    s.line("PROBE WAIT 2");
    s.line("PROBE CALL 23");
    s.line("PROBE WAIT 2");
}

std::string check(bench::Station& s, const bench::DosboxResult& r)
{
    if (r.timed_out) return "DOSBox timed out";
    if (s.status("INST") != 0)
        return "the driver did not install (status " + std::to_string(s.status("INST")) + "): " + s.out("INST");
    return "";
}

}  // namespace

namespace {

// The function symbols of a DOS program's ELF, by address.
std::map<uint32_t, std::string> functions(const std::string& elf)
{
    std::map<uint32_t, std::string> m;
    FILE* p = popen(("nm -C --defined-only " + elf + " 2>/dev/null").c_str(), "r");
    if (!p) return m;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        char type = 0;
        unsigned long addr = 0;
        int at = 0;
        if (std::sscanf(line, "%lx %c %n", &addr, &type, &at) < 2 || (type != 't' && type != 'T' && type != 'W' && type != 'w')) continue;
        std::string name = line + at;
        if (!name.empty() && name.back() == '\n') name.pop_back();
        m[(uint32_t)addr] = name;
    }
    pclose(p);
    return m;
}

}  // namespace

// PASSCOST CMDLOG's lines ("S driver-seg serial-seg", then "L seg off" an
// instruction) as instructions per function, the most first.
std::vector<std::pair<std::string, uint32_t>> profile(const std::string& text)
{
    const auto drv = functions(bench::dos_bin_dir() + "/SINTROVA.elf");
    const auto ser = functions(bench::dos_bin_dir() + "/SEREXT.elf");
    std::map<std::string, uint32_t> n;
    std::istringstream in(text);
    unsigned seg_drv = 0, seg_ser = 0;
    for (std::string l; std::getline(in, l);) {
        unsigned a = 0, b = 0;
        if (std::sscanf(l.c_str(), "S %x %x", &a, &b) == 2) seg_drv = a, seg_ser = b;
    }
    in.clear();
    in.seekg(0);
    for (std::string l; std::getline(in, l);) {
        unsigned seg = 0, off = 0;
        if (std::sscanf(l.c_str(), "L %x %x", &seg, &off) != 2) continue;
        const bool d = seg == seg_drv;
        const auto& syms = d ? drv : ser;
        auto i = syms.upper_bound(off);
        std::string name = i == syms.begin() ? "?" : std::prev(i)->second;
        ++n[(d ? "SINTROVA " : seg == seg_ser ? "SEREXT " : "? ") + name];
    }
    std::vector<std::pair<std::string, uint32_t>> v(n.begin(), n.end());
    std::sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return v;
}

PathResult run_path(bool coprocessor, const Options& o)
{
    PathResult res;
    const int phase = bench::resident_offset("upd_phase"), cmd = bench::resident_offset("upd_command"),
              icount = bench::resident_offset("icount"), interval = bench::resident_offset("interval"),
              ft_last = bench::resident_offset("ft_last"), ft_shown = bench::resident_offset("ft_shown");
    if (phase < 0 || cmd < 0 || icount < 0 || interval < 0 || ft_last < 0 || ft_shown < 0) {
        res.error = "field offsets of the DOS build unknown";
        return res;
    }
    const std::string fields = hex(phase) + " " + hex(cmd);
    const std::string wait = fields + " " + hex(icount) + " " + hex(interval);

    // The update cycle: band 2 shown, both bands updated, the display on,
    // one delivery; phase 0 computes, shows and sends band 2, phase 20
    // computes and sends band 1. Then commands between cycles, and the
    // service interrupt's functions.
    Run cyc(coprocessor ? "passcost-fpu" : "passcost-soft", coprocessor, station_options(o), o.partner);
    bench::Station& s = cyc.s;
    s.step("INST", "SINTROVA /ui=36");
    s.line("PROBE RR 3EB92A737110E454");
    display_and_both_bands(s);
    s.line("PASSCOST REC 130 " + fields + " > CYCLE.OUT");
    // Each command between cycles, so that phase 0 follows in the same
    // pass: those that compute a band again, and the one that reads a text.
    const std::vector<std::pair<std::string, std::string>> cmds = {
        {"CMD19", "19 09 435000000"},   // a base frequency for band 2, then phase 0
        {"CMD13", "13"},                // a tuning step, then phase 0
        {"CMD16", "16"},                // both bands' offsets cleared, then phase 0
        {"CMD1A", "1A"},                // band 1 computed afresh, then phase 0
        {"CMD1B", "1B"},                // band 2 computed afresh, then phase 0
    };
    for (const auto& [name, args] : cmds) s.line("PASSCOST CMD 3 " + wait + " " + args + " > " + name + ".OUT");
    // A base frequency for band 1, the band shown: band 1 computed, then
    // band 2 in phase 0. Ten digits (a 23 cm uplink), the most a text, a
    // field of the display and a frequency command hold.
    s.line("PROBE CALL 18");
    s.line("PROBE WAIT 2");
    s.line("PASSCOST CMD 3 " + wait + " 19 0A 1269000000 > CMD19B1.OUT");
    s.line("PASSCOST CMDLOG 1 " + wait + " 19 0A 1269000000 > PROFILE.OUT");
    s.line("PROBE CALL 18");
    s.line("PROBE WAIT 2");
    const std::vector<std::pair<int, std::string>> svc = {
        {0x03, "03"}, {0x19, "19 09 435000000"}, {0x21, "21"}, {0x1C, "1C"}};
    for (const auto& [fn, args] : svc) s.line("PASSCOST SVC " + args + " > S" + bench::hex((uint32_t)fn, 2) + ".OUT");

    // Fast tracking on a 9600 bit/s line, both bands: at /ft=2 a band's
    // turn every second tick and the display refreshed between them; then
    // at /ft=1 a turn every tick, the display going with one. Two
    // deliveries 18 ticks apart give a slope, so that the turns send new
    // frequencies for two delivery periods; later ones find the shift held.
    Run fast(coprocessor ? "passcost-ft-fpu" : "passcost-ft-soft", coprocessor, station_options(o), o.partner);
    bench::Station& f = fast.s;
    const std::string ft_fields = hex(ft_last) + " " + hex(ft_shown);
    f.step("INST", "SINTROVA /ft=2 /sp=9600");
    f.line("PROBE RR 3EB92A737110E454");
    display_and_both_bands(f);
    f.line("PROBE WAIT 18");
    f.line("PROBE RR 3EC92A737110E454");
    f.line("PASSCOST REC 60 " + ft_fields + " > FT2.OUT");
    f.line("SINTROVA /ft=1 > FT1SET.OUT");
    f.line("PROBE RR 3ED2DFD694CCAB3F");
    f.line("PASSCOST REC 80 " + ft_fields + " > FT1.OUT");

    // The two runs side by side.
    Cleanup c1{s.folder(), o.keep}, c2{f.folder(), o.keep};
    if (!s.missing().empty()) {
        res.error = "not built: " + s.missing();
        return res;
    }
    auto rf = std::async(std::launch::async, [&] { return f.go(); });
    auto r = s.go();
    auto r2 = rf.get();
    std::string err = check(s, r);
    if (err.empty()) err = check(f, r2);
    if (!err.empty()) {
        res.error = err;
        return res;
    }
    auto bios = parse_ticks(s.out("BIOS")), base = parse_ticks(s.out("BASE")), cycle = parse_ticks(s.out("CYCLE"));
    auto fbase = parse_ticks(f.out("BASE"));
    auto ft2 = parse_ticks(f.out("FT2")), ft1 = parse_ticks(f.out("FT1"));
    if (bios.size() < 20 || base.size() < 20 || cycle.size() < 100 || fbase.size() < 20 || ft2.size() < 50 ||
        ft1.size() < 70) {
        res.error = "PASSCOST recorded too little";
        return res;
    }
    res.bios = median_of(bios);
    res.base = median_of(base);
    for (const auto& x : samples(cycle)) res.samples[cycle_kind(x.tick)].push_back(x);
    for (const auto* ft : {&ft2, &ft1})
        for (const auto& x : samples(*ft)) res.samples[fast_kind(x.tick)].push_back(x);
    for (const auto& [name, args] : cmds) {
        auto t = samples(parse_ticks(s.out(name)));
        if (!t.empty()) res.commands[name].push_back(t[0]);
    }
    if (auto t = samples(parse_ticks(s.out("CMD19B1"))); !t.empty()) res.commands["CMD19B1"].push_back(t[0]);
    for (const auto& [fn, args] : svc) {
        std::istringstream in(s.out("S" + bench::hex((uint32_t)fn, 2)));
        std::string ah;
        uint32_t n = 0;
        if (in >> ah >> n) res.service[fn] = n;
    }
    res.profile = profile(s.out("PROFILE"));
    res.ok = true;
    return res;
}

namespace {

// The partner's schedule: one range rate a second, a satellite passing
// from receding to approaching (range rate / c from +2e-5 to -2e-5).
void write_schedule(const std::string& path, int values)
{
    std::ofstream f(path, std::ios::binary);
    const uint16_t head[2] = {18, (uint16_t)values};
    f.write((const char*)head, sizeof head);
    for (int i = 0; i < values; ++i) {
        double r = 2e-5 - 4e-5 * i / (values > 1 ? values - 1 : 1);
        f.write((const char*)&r, sizeof r);
    }
}

}  // namespace

FifoResult run_fifoless(const FifoOptions& o)
{
    FifoResult res;
    bench::LineFeed feed(o.speed / 10);   // 10 bits a character
    if (!feed.port()) {
        res.error = "no listener for COM2";
        return res;
    }
    bench::StationOptions so;
    so.cycles = "fixed " + std::to_string(o.cycles);
    // rxdelay:0: the emulated UART takes the next character when it is due
    // and overruns if the last one was not read, instead of holding the
    // line back for up to 20 ms.
    so.ports = {"serial2=nullmodem server:127.0.0.1 port:" + std::to_string(feed.port()) +
                       " transparent:1 rxdelay:0"};
    so.timeout_s = 60 + o.ticks / 18 / std::max(1, o.speedup);
    bench::Station s(o.coprocessor ? "fifoless-fpu" : "fifoless-soft", so);
    Cleanup cleanup{s.folder(), o.keep};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE", "RXCOUNT"}) s.tool(t);
    if (!s.missing().empty()) {
        res.error = "not built: " + s.missing();
        return res;
    }
    write_schedule(s.folder() + "/PASS.SCH", std::min(4000, o.ticks / 18 + 2));
    if (!o.coprocessor) s.line("PROBE NOFPU");
    s.line("SEREXT");
    s.line(o.text_ticks ? "PARTNER PASS.SCH /B=" + std::to_string(o.text_ticks) : std::string("PARTNER PASS.SCH"));
    s.step("INST", "SINTROVA /ui=18");
    s.line("PROBE CALL 1C");
    s.line("PROBE WAIT 2");
    s.line("PROBE CALL 23");
    s.line("PROBE WAIT 2");
    if (o.speedup > 1) s.line("PROBE PIT " + bench::hex((uint32_t)(65536 / o.speedup)));
    s.line("RXCOUNT 2 " + std::to_string(o.ticks) + " " + std::to_string(o.speed) + " > RX.OUT");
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
    if (!(in >> w1 >> res.received >> w2 >> res.lost >> w3 >> res.overruns >> w4 >> fifo) || w1 != "received") {
        res.error = "RXCOUNT: " + s.out("RX");
        return res;
    }
    res.fifo_left = fifo != 0;
    for (const auto& c : s.trx().commands())
        if (c.text.rfind("FA", 0) == 0 || c.text.rfind("FB", 0) == 0) ++res.updates;
    res.ok = true;
    return res;
}

}  // namespace passcost
