// passcost: the pass-cost benchmark of the DOS build (make bench).
//
//   passcost [--cycles N] [--md FILE] [--keep]
//
// Runs SINTROVA.COM on the station bench in DOSBox (normal core, fixed N
// cycles per millisecond, one cycle an instruction) once with the
// coprocessor and once without, and prints per kind of work pass the
// instructions from the timer interrupt to its return, the driver's share
// of them (its timer hook included), what follows the interrupt in the same
// tick (the serial extension's transmit interrupts), the service
// interrupt's functions, and the hold-off that the longest pass means on a
// 386SX at 16 MHz and a 486DX at 33 MHz. Exit status 0 when both runs
// produced their figures, 2 when the bench could not run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include "tools/passcost_run.h"

using namespace passcost;

namespace {

// Clocks per instruction assumed for the hold-off times: the driver is
// 16-bit code with 32-bit operands (an operand-size prefix on most
// instructions); a 386SX fetches and moves them over a 16-bit bus.
const double SX16_MHZ = 16.0, SX16_CPI = 6.0;
const double DX33_MHZ = 33.0, DX33_CPI = 2.0;

double ms(uint32_t instructions, double mhz, double cpi) { return instructions * cpi / (mhz * 1000.0); }

struct Row {
    const char* name;
    std::vector<Tick> (*pick)(const PathResult&);
    std::vector<uint32_t> (*after)(const PathResult&);
};

std::vector<Tick> of_kind(const PathResult& r, Kind k)
{
    auto i = r.ticks.find(k);
    return i == r.ticks.end() ? std::vector<Tick>{} : i->second;
}

std::vector<uint32_t> whole_of(const PathResult& r, Kind k)
{
    auto i = r.whole.find(k);
    return i == r.whole.end() ? std::vector<uint32_t>{} : i->second;
}

std::vector<Tick> command(const PathResult& r, const char* name)
{
    auto i = r.commands.find(name);
    return i == r.commands.end() ? std::vector<Tick>{} : i->second;
}

std::vector<uint32_t> command_whole(const PathResult& r, const char* name)
{
    auto i = r.command_whole.find(name);
    return i == r.command_whole.end() ? std::vector<uint32_t>{} : i->second;
}

const Row ROWS[] = {
    {"between cycles", [](const PathResult& r) { return of_kind(r, Kind::between); },
     [](const PathResult& r) { return whole_of(r, Kind::between); }},
    {"phases 1 to 19", [](const PathResult& r) { return of_kind(r, Kind::counting); },
     [](const PathResult& r) { return whole_of(r, Kind::counting); }},
    {"phase 0: band 2 computed, shown, sent", [](const PathResult& r) { return of_kind(r, Kind::phase0); },
     [](const PathResult& r) { return whole_of(r, Kind::phase0); }},
    {"phase 20: band 1 computed and sent", [](const PathResult& r) { return of_kind(r, Kind::phase20); },
     [](const PathResult& r) { return whole_of(r, Kind::phase20); }},
    {"command 19h between cycles (and phase 0)", [](const PathResult& r) { return command(r, "CMD19"); },
     [](const PathResult& r) { return command_whole(r, "CMD19"); }},
    {"command 13h, a tuning step, between cycles (and phase 0)", [](const PathResult& r) { return command(r, "CMD13"); },
     [](const PathResult& r) { return command_whole(r, "CMD13"); }},
};

struct Cell {
    bool have = false;
    uint32_t in_irq = 0, driver = 0, after = 0;
    bool have_after = false;
};

Cell cell(const PathResult& r, const Row& row)
{
    Cell c;
    std::vector<uint32_t> w;
    for (const auto& t : row.pick(r)) w.push_back(t.cycles);
    if (w.empty()) return c;
    c.have = true;
    c.in_irq = figure(w).max;
    c.driver = c.in_irq > r.base ? c.in_irq - r.base : 0;
    if (row.after) {
        auto a = row.after(r);
        if (!a.empty()) {
            c.have_after = true;
            uint32_t whole = figure(a).max;
            c.after = whole > c.driver ? whole - c.driver : 0;
        }
    }
    return c;
}

std::string num(uint32_t v)
{
    std::string s = std::to_string(v);
    for (int i = (int)s.size() - 3; i > 0; i -= 3) s.insert((size_t)i, ",");
    return s;
}

std::string text_cell(const Cell& c)
{
    if (!c.have) return "-";
    std::string s = num(c.in_irq) + " (driver " + num(c.driver) + ")";
    if (c.have_after) s += ", then " + num(c.after);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string md;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--cycles") && i + 1 < argc) o.cycles = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--md") && i + 1 < argc) md = argv[++i];
        else if (!std::strcmp(argv[i], "--keep")) o.keep = true;
        else {
            std::fprintf(stderr, "usage: passcost [--cycles N] [--md FILE] [--keep]\n");
            return 2;
        }
    }
    auto fpu = std::async(std::launch::async, [&] { return run_path(true, o); });
    auto soft = std::async(std::launch::async, [&] { return run_path(false, o); });
    PathResult r[2] = {fpu.get(), soft.get()};
    for (const auto& x : r)
        if (!x.ok) {
            std::fprintf(stderr, "passcost: %s\n", x.error.c_str());
            return 2;
        }

    std::string out;
    char buf[512];
    auto add = [&](const char* fmt, auto... a) {
        std::snprintf(buf, sizeof buf, fmt, a...);
        out += buf;
    };
    add("Instructions of the DOS build per timer tick, the largest of each kind (DOSBox 0.74, normal core, "
        "cycles=fixed %d: one instruction a cycle, each rep step one more). In the timer interrupt: from "
        "INT 08h to its return, BIOS included; driver: its share of that, timer hook included; then: what "
        "follows in the same tick (the serial extension's transmit interrupts).\n\n",
        o.cycles);
    add("| Pass | Coprocessor path | Software path |\n|---|---|---|\n");
    uint32_t worst = 0;
    for (const auto& row : ROWS) {
        Cell a = cell(r[0], row), b = cell(r[1], row);
        worst = std::max({worst, a.in_irq, b.in_irq});
        add("| %s | %s | %s |\n", row.name, text_cell(a).c_str(), text_cell(b).c_str());
    }
    add("\nThe timer interrupt without the driver: %s instructions (DOSBox's BIOS handler and INT 1Ch, and "
        "the meter's own 3); with the serial extension and the partner's timer hook: %s.\n\n",
        num(r[0].bios).c_str(), num(r[0].base).c_str());
    add("| Service interrupt INT 64h | Instructions, INT to IRET |\n|---|---|\n");
    const std::pair<int, const char*> fns[] = {{0x03, "03h range rate"},
                                               {0x19, "19h base-frequency text (9 characters)"},
                                               {0x21, "21h segment query"},
                                               {0x1C, "a command code (1Ch)"}};
    for (const auto& [fn, name] : fns) {
        auto a = r[0].service.find(fn);
        add("| %s | %s |\n", name, a == r[0].service.end() ? "-" : num(a->second).c_str());
    }
    add("\nHold-off of every other interrupt during the longest pass (%s instructions), at %.0f clocks an "
        "instruction on a 386SX at %.0f MHz: %.2f ms; at %.0f on a 486DX at %.0f MHz: %.2f ms. A UART "
        "without a FIFO loses a character after 1.04 ms at 9600 bit/s.\n",
        num(worst).c_str(), SX16_CPI, SX16_MHZ, ms(worst, SX16_MHZ, SX16_CPI), DX33_CPI, DX33_MHZ,
        ms(worst, DX33_MHZ, DX33_CPI));
    std::fputs(out.c_str(), stdout);
    if (!md.empty()) {
        FILE* f = std::fopen(md.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "passcost: cannot write %s\n", md.c_str());
            return 2;
        }
        std::fputs(out.c_str(), f);
        std::fclose(f);
    }
    return 0;
}
