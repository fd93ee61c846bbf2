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
    uint32_t in_irq = 0, driver = 0, serial = 0, after = 0;
    bool have_after = false;
};

// The tick of the kind with the longest interrupt.
Cell cell(const PathResult& r, const Row& row)
{
    Cell c;
    const auto ticks = row.pick(r);
    if (ticks.empty()) return c;
    size_t worst = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
        if (ticks[i].cycles > ticks[worst].cycles) worst = i;
    const Tick& t = ticks[worst];
    c.have = true;
    c.in_irq = t.cycles;
    c.serial = t.serial;
    c.driver = t.cycles > r.base + t.serial ? t.cycles - r.base - t.serial : 0;
    if (row.after) {
        auto a = row.after(r);
        if (!a.empty()) {
            c.have_after = true;
            const uint32_t whole = figure(a).max, own = t.cycles > r.base ? t.cycles - r.base : 0;
            c.after = whole > own ? whole - own : 0;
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
    add("Instructions per timer tick, the longest of each kind of pass (DOSBox 0.74, normal core, "
        "cycles=fixed %d: one instruction a cycle, each rep step one more). In the timer interrupt: from "
        "INT 08h to its return, BIOS, serial extension and partner included; driver: SINTROVA's own "
        "instructions in it, its timer hook included; serial extension: inside the driver's INT 14h calls; "
        "afterwards: what the tick then takes from the foreground (the serial extension's transmit "
        "interrupts).\n\n",
        o.cycles);
    uint32_t worst = 0, worst_driver = 0, worst_light = 0;
    const char* path_name[2] = {"Coprocessor path", "Software path"};
    for (int p = 0; p < 2; ++p) {
        add("%s | In the timer interrupt | Driver, hook included | Serial extension | Afterwards in the tick\n"
            "|---|---|---|---|---|\n",
            path_name[p]);
        for (const auto& row : ROWS) {
            Cell c = cell(r[p], row);
            if (!c.have) {
                add("| %s | - | - | - | - |\n", row.name);
                continue;
            }
            worst = std::max(worst, c.in_irq);
            worst_driver = std::max(worst_driver, c.driver);
            if (&row - ROWS < 2) worst_light = std::max(worst_light, c.driver);
            add("| %s | %s | %s | %s | %s |\n", row.name, num(c.in_irq).c_str(), num(c.driver).c_str(),
                num(c.serial).c_str(), c.have_after ? num(c.after).c_str() : "-");
        }
        add("\n");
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
    add("\nLongest: %s instructions in the timer interrupt, %s of them the driver's; a pass between cycles "
        "or in phases 1 to 19: %s at most.\n\n",
        num(worst).c_str(), num(worst_driver).c_str(), num(worst_light).c_str());
    add("Hold-off of every other interrupt during the longest timer interrupt, at %.0f clocks an instruction "
        "on a 386SX at %.0f MHz: %.2f ms (the driver's part %.2f ms); at %.0f on a 486DX at %.0f MHz: "
        "%.2f ms (%.2f ms). A UART without a FIFO loses a character after 1.04 ms at 9600 bit/s.\n",
        SX16_CPI, SX16_MHZ, ms(worst, SX16_MHZ, SX16_CPI), ms(worst_driver, SX16_MHZ, SX16_CPI), DX33_CPI,
        DX33_MHZ, ms(worst, DX33_MHZ, DX33_CPI), ms(worst_driver, DX33_MHZ, DX33_CPI));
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
