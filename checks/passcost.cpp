// passcost: the pass-cost benchmark of the DOS build (make bench).
//
//   passcost [--cycles N] [--md FILE] [--doc FILE] [--readme FILE] [--manual FILE]
//            [--profile FILE] [--keep] [--partner "PROG ARGS"]
//            [--fifoless MINUTES [--speedup S] [--baud B] [--text T]]
//
// Runs SINTROVA.COM on the station bench in DOSBox (normal core, fixed N
// cycles per millisecond, one cycle an instruction), with the coprocessor
// and without, in the update cycle and in fast tracking, and prints per
// kind of work pass the instructions from the timer interrupt to its
// return, the driver's share of them (its timer hook included), the serial
// extension's share, what follows the interrupt in the same tick (the
// serial extension's transmit interrupts), the service interrupt's
// functions, and the hold-off that the longest pass means on a 386SX at
// 16 MHz and a 486DX at 33 MHz. With --fifoless it also runs the FIFO-less
// receiver on COM2 for that many minutes of tracking (the PIT S times
// faster: every part of the bench counts ticks) on both paths, at B bit/s
// (9600 unless given), with a base-frequency text every T ticks (none
// unless given). With --doc the tables also go into that file, between
// the lines DOC_BEGIN and DOC_END (docs/performance.md), so that the
// figures it gives are those of the last run; --readme and --manual put a
// short table there the same way (the longest timer interrupt on each path
// and what it holds back, the pass between cycles), in Markdown and in the
// manual's plain text. With --profile, where the
// instructions of the longest pass (a 19h text for band 1, the band shown,
// then phase 0) go, per
// function of the driver and of the serial extension, on both paths, into
// that file. Exit status 0 when every run
// produced its figures, 2 when the bench could not run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>
#include "checks/passcost_run.h"

using namespace passcost;

namespace {

const char DOC_BEGIN[] = "<!-- make bench writes the figures from here -->\n";
const char DOC_END[] = "<!-- to here -->\n";

// The text between the two marks replaced by `body`; false when the file
// cannot be read or written or has no marks.
bool rewrite_region(const std::string& path, const std::string& body)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    const size_t a = text.find(DOC_BEGIN);
    const size_t b = a == std::string::npos ? a : text.find(DOC_END, a);
    if (b == std::string::npos) return false;
    text = text.substr(0, a + std::strlen(DOC_BEGIN)) + body + text.substr(b);
    f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// The text with its paragraphs wrapped at 74 columns, as the docs';
// table rows stay whole.
std::string wrapped(const std::string& text)
{
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        line = text.substr(at, end - at);
        at = end + 1;
        while (line.size() > 74 && line[0] != '|') {
            size_t cut = line.rfind(' ', 74);
            if (cut == std::string::npos || cut == 0) break;
            out += line.substr(0, cut) + "\n";
            line = line.substr(cut + 1);
        }
        out += line + "\n";
    }
    return out;
}

// Clocks per instruction assumed for the hold-off times: the driver is
// 16-bit code with 32-bit operands (an operand-size prefix on most
// instructions), which a 386SX fetches and moves over a 16-bit bus; a 486
// runs most of it in one or two clocks from its cache.
const double SX16_MHZ = 16.0, SX16_CPI = 6.0;
const double DX33_MHZ = 33.0, DX33_CPI = 2.0;

double us(uint32_t instructions, double mhz, double cpi) { return instructions * cpi / mhz; }

struct Row {
    const char* name;
    std::function<std::vector<Sample>(const PathResult&)> pick;
    bool light;   // a pass of the kind the hook does itself (target 120)
};

std::vector<Sample> of(const PathResult& r, std::initializer_list<Kind> kinds)
{
    std::vector<Sample> v;
    for (Kind k : kinds) {
        auto i = r.samples.find(k);
        if (i != r.samples.end()) v.insert(v.end(), i->second.begin(), i->second.end());
    }
    return v;
}

std::vector<Sample> command(const PathResult& r, const char* name)
{
    auto i = r.commands.find(name);
    return i == r.commands.end() ? std::vector<Sample>{} : i->second;
}

const std::vector<Row> ROWS = {
    {"between cycles", [](const PathResult& r) { return of(r, {Kind::between}); }, true},
    {"phases 1 to 19", [](const PathResult& r) { return of(r, {Kind::counting}); }, true},
    {"phase 0: band 2 computed, shown, sent", [](const PathResult& r) { return of(r, {Kind::phase0}); }, false},
    {"phase 20: band 1 computed and sent", [](const PathResult& r) { return of(r, {Kind::phase20}); }, false},
    {"command 19h between cycles (and phase 0)", [](const PathResult& r) { return command(r, "CMD19"); }, false},
    {"command 19h, ten digits for band 1, shown, between cycles (and phase 0)",
     [](const PathResult& r) { return command(r, "CMD19B1"); }, false},
    {"command 13h, a tuning step, between cycles (and phase 0)",
     [](const PathResult& r) { return command(r, "CMD13"); }, false},
    {"command 16h, both offsets cleared, between cycles (and phase 0)",
     [](const PathResult& r) { return command(r, "CMD16"); }, false},
    {"command 1Ah, band 1 computed afresh, between cycles (and phase 0)",
     [](const PathResult& r) { return command(r, "CMD1A"); }, false},
    {"command 1Bh, band 2 computed afresh, between cycles (and phase 0)",
     [](const PathResult& r) { return command(r, "CMD1B"); }, false},
    {"fast tracking: between turns", [](const PathResult& r) { return of(r, {Kind::fast_idle}); }, true},
    {"fast tracking: a band's turn, sent", [](const PathResult& r) { return of(r, {Kind::fast_sent}); }, false},
    {"fast tracking: a band's turn, frequency unchanged",
     [](const PathResult& r) { return of(r, {Kind::fast_held}); }, false},
    {"fast tracking: the display refreshed", [](const PathResult& r) { return of(r, {Kind::fast_shown}); }, false},
    {"fast tracking (/ft=1): a band's turn with the display",
     [](const PathResult& r) { return of(r, {Kind::fast_sent_shown}); }, false},
};

struct Cell {
    bool have = false;
    uint32_t in_irq = 0, driver = 0, serial = 0, partner = 0, after = 0;
};

// The tick of the kind with the longest interrupt; what follows it is the
// most that followed any tick of the kind.
Cell cell(const PathResult& r, const Row& row)
{
    Cell c;
    const auto v = row.pick(r);
    if (v.empty()) return c;
    const Sample* worst = &v[0];
    for (const auto& x : v) {
        if (x.tick.count > worst->tick.count) worst = &x;
        c.after = std::max(c.after, x.tick.after);
    }
    const Tick& t = worst->tick;
    c.have = true;
    c.in_irq = t.count;
    c.serial = t.serial;
    c.driver = t.driver;
    c.partner = t.partner;
    return c;
}

std::string num(uint32_t v)
{
    std::string s = std::to_string(v);
    for (int i = (int)s.size() - 3; i > 0; i -= 3) s.insert((size_t)i, ",");
    return s;
}

// The figures a station's operator reads in the README and the manual:
// per path the longest timer interrupt (and which pass it was), what it
// holds other interrupts back on the two processors, and the pass between
// cycles.
struct Summary {
    uint32_t longest = 0, between = 0;
    const char* which = "";
};

Summary summary(const PathResult& r)
{
    Summary s;
    for (const auto& row : ROWS) {
        const Cell c = cell(r, row);
        if (!c.have) continue;
        if (c.in_irq > s.longest) s.longest = c.in_irq, s.which = row.name;
        if (std::strcmp(row.name, "between cycles") == 0) s.between = c.in_irq;
    }
    return s;
}

std::string us_text(uint32_t n, double mhz, double cpi)
{
    return std::to_string((int)(us(n, mhz, cpi) + 0.5)) + " us";
}

std::string readme_table(const Summary (&s)[2])
{
    std::string t = "| | Coprocessor path | Software path |\n|---|---|---|\n";
    t += "| Longest timer interrupt, in instructions: " + std::string(s[1].which) + " | " + num(s[0].longest) +
         " | " + num(s[1].longest) + " |\n";
    t += "| Other interrupts held back on a 386SX at 16 MHz | " + us_text(s[0].longest, SX16_MHZ, SX16_CPI) + " | " +
         us_text(s[1].longest, SX16_MHZ, SX16_CPI) + " |\n";
    t += "| Other interrupts held back on a 486DX at 33 MHz | " + us_text(s[0].longest, DX33_MHZ, DX33_CPI) + " | " +
         us_text(s[1].longest, DX33_MHZ, DX33_CPI) + " |\n";
    t += "| Timer interrupt between update cycles, instructions | " + num(s[0].between) + " | " + num(s[1].between) +
         " |\n";
    return t;
}

std::string manual_table(const Summary (&s)[2])
{
    char line[160];
    std::string t = "                                  coprocessor   software\n";
    std::snprintf(line, sizeof line, "  longest timer interrupt         %-13u %u instructions\n", s[0].longest, s[1].longest);
    t += line;
    std::snprintf(line, sizeof line, "    on a 386SX at 16 MHz          %-13s %s\n",
                  us_text(s[0].longest, SX16_MHZ, SX16_CPI).c_str(), us_text(s[1].longest, SX16_MHZ, SX16_CPI).c_str());
    t += line;
    std::snprintf(line, sizeof line, "    on a 486DX at 33 MHz          %-13s %s\n",
                  us_text(s[0].longest, DX33_MHZ, DX33_CPI).c_str(), us_text(s[1].longest, DX33_MHZ, DX33_CPI).c_str());
    t += line;
    std::snprintf(line, sizeof line, "  between update cycles           %-13u %u instructions\n", s[0].between, s[1].between);
    t += line;
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string md, doc, prof, readme, manual;
    double fifo_minutes = 0;
    int speedup = 1, fifo_speed = 9600, fifo_text = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--cycles") && i + 1 < argc) o.cycles = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--md") && i + 1 < argc) md = argv[++i];
        else if (!std::strcmp(argv[i], "--doc") && i + 1 < argc) doc = argv[++i];
        else if (!std::strcmp(argv[i], "--profile") && i + 1 < argc) prof = argv[++i];
        else if (!std::strcmp(argv[i], "--readme") && i + 1 < argc) readme = argv[++i];
        else if (!std::strcmp(argv[i], "--manual") && i + 1 < argc) manual = argv[++i];
        else if (!std::strcmp(argv[i], "--keep")) o.keep = true;
        else if (!std::strcmp(argv[i], "--partner") && i + 1 < argc) o.partner = argv[++i];
        else if (!std::strcmp(argv[i], "--fifoless") && i + 1 < argc) fifo_minutes = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--speedup") && i + 1 < argc) speedup = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--baud") && i + 1 < argc) fifo_speed = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--text") && i + 1 < argc) fifo_text = std::max(0, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: passcost [--cycles N] [--md FILE] [--doc FILE] [--readme FILE] [--manual FILE] [--profile FILE] [--keep] [--partner \"PROG ARGS\"] [--fifoless MINUTES [--speedup S] [--baud B] [--text T]]\n");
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
    char buf[1024];
    auto add = [&](const char* fmt, auto... a) {
        std::snprintf(buf, sizeof buf, fmt, a...);
        out += buf;
    };
    add("Instructions per timer tick, the longest of each kind of pass, counted one by one (DOSBox 0.74, "
        "normal core, cycles=fixed %d; the timer interrupt single-stepped, each rep step one more, none of "
        "the meter's own). In the timer interrupt: from INT 08h to its return, the BIOS, the serial "
        "extension and the partner's timer hook included; driver: the instructions in SINTROVA's code, its "
        "timer hook included; serial extension: in SEREXT's code (the driver's INT 14h calls); partner: in "
        "the code of the program behind INT 63h (%s); afterwards: the serial extension's UART interrupts "
        "that follow the tick (its transmit interrupts), which no longer hold the timer back.\n\n",
        o.cycles, o.partner.c_str());
    uint32_t worst = 0, worst_driver = 0, worst_light = 0;
    const char* path_name[2] = {"Coprocessor path", "Software path"};
    for (int p = 0; p < 2; ++p) {
        add("| %s | In the timer interrupt | Driver, hook included | Serial extension | Partner | Afterwards |\n"
            "|---|---|---|---|---|---|\n",
            path_name[p]);
        for (const auto& row : ROWS) {
            Cell c = cell(r[p], row);
            if (!c.have) {
                add("| %s | - | - | - | - | - |\n", row.name);
                continue;
            }
            worst = std::max(worst, c.in_irq);
            worst_driver = std::max(worst_driver, c.driver);
            if (row.light) worst_light = std::max(worst_light, c.driver);
            add("| %s | %s | %s | %s | %s | %s |\n", row.name, num(c.in_irq).c_str(), num(c.driver).c_str(),
                num(c.serial).c_str(), num(c.partner).c_str(), num(c.after).c_str());
        }
        add("\n");
    }
    add("The timer interrupt without the driver: %s instructions (DOSBox's BIOS handler and INT 1Ch); with "
        "the serial extension and the partner's timer hook: %s.\n\n",
        num(r[0].bios).c_str(), num(r[0].base).c_str());
    add("| Service interrupt INT 64h | Instructions: the INT, the handler, its IRET |\n|---|---|\n");
    const std::pair<int, const char*> fns[] = {{0x03, "03h range rate"},
                                               {0x19, "19h base-frequency text (9 characters)"},
                                               {0x21, "21h segment query"},
                                               {0x1C, "a command code (1Ch)"}};
    for (const auto& [fn, name] : fns) {
        auto a = r[0].service.find(fn);
        add("| %s | %s |\n", name, a == r[0].service.end() ? "-" : num(a->second).c_str());
    }
    add("\nLongest: %s instructions in the timer interrupt, %s of them the driver's; a pass that only "
        "counts (between cycles, phases 1 to 19, fast tracking between turns): %s at most, hook "
        "included.\n\n",
        num(worst).c_str(), num(worst_driver).c_str(), num(worst_light).c_str());
    add("Hold-off of every other interrupt during the longest timer interrupt, at %.0f clocks an instruction "
        "on a 386SX at %.0f MHz: %.0f us (the driver's part %.0f us); at %.0f on a 486DX at %.0f MHz: "
        "%.0f us (%.0f us). A UART without a FIFO loses a character when it waits longer than one: "
        "1,042 us at 9600 bit/s, 694 us at 14,400.\n",
        SX16_CPI, SX16_MHZ, us(worst, SX16_MHZ, SX16_CPI), us(worst_driver, SX16_MHZ, SX16_CPI), DX33_CPI,
        DX33_MHZ, us(worst, DX33_MHZ, DX33_CPI), us(worst_driver, DX33_MHZ, DX33_CPI));

    // The document takes the pass costs; a FIFO-less run's figures, which
    // only some runs make, stay with this run's report.
    const std::string tables = out;
    int status = 0;
    if (fifo_minutes > 0) {
        FifoResult f[2];
        std::future<FifoResult> job[2];
        for (int p = 0; p < 2; ++p) {
            FifoOptions fo;
            fo.cycles = o.cycles;
            fo.ticks = (int)(fifo_minutes * 60 * 18.2065 + 0.5);
            fo.speedup = speedup;
            fo.coprocessor = p == 0;
            fo.speed = fifo_speed;
            fo.text_ticks = fifo_text;
            fo.keep = o.keep;
            job[p] = std::async(std::launch::async, [fo] { return run_fifoless(fo); });
        }
        for (int p = 0; p < 2; ++p) f[p] = job[p].get();
        add("\nFIFO-less receiver on COM2 (%d bit/s, FIFO off, DOSBox's nullmodem with rxdelay:0) while the "
            "driver tracks at /ui=18, display on, both bands, a delivery a second",
            fifo_speed);
        if (fifo_text) add(", a base-frequency text (19h) every %d ticks", fifo_text);
        add(": %.1f minutes of tracking (%d ticks)", fifo_minutes, (int)(fifo_minutes * 60 * 18.2065 + 0.5));
        if (speedup > 1) add(", the PIT %d times faster (the stream %.1f minutes)", speedup, fifo_minutes / speedup);
        add(".\n\n| Path | Bytes received | Lost | Overruns | Band updates |\n|---|---|---|---|---|\n");
        for (int p = 0; p < 2; ++p) {
            if (!f[p].ok) {
                std::fprintf(stderr, "passcost: FIFO-less run: %s\n", f[p].error.c_str());
                status = 2;
                continue;
            }
            add("| %s | %s | %s | %s | %d |\n", p ? "software" : "coprocessor", num((uint32_t)f[p].received).c_str(),
                num((uint32_t)f[p].lost).c_str(), num((uint32_t)f[p].overruns).c_str(), f[p].updates);
        }
    }
    std::fputs(out.c_str(), stdout);
    if (!doc.empty() && !rewrite_region(doc, wrapped(tables))) {
        std::fprintf(stderr, "passcost: cannot rewrite the figures in %s\n", doc.c_str());
        return 2;
    }
    const Summary sum[2] = {summary(r[0]), summary(r[1])};
    if (!readme.empty() && !rewrite_region(readme, readme_table(sum))) {
        std::fprintf(stderr, "passcost: cannot rewrite the figures in %s\n", readme.c_str());
        return 2;
    }
    if (!manual.empty() && !rewrite_region(manual, manual_table(sum))) {
        std::fprintf(stderr, "passcost: cannot rewrite the figures in %s\n", manual.c_str());
        return 2;
    }
    if (!prof.empty()) {
        FILE* fh = std::fopen(prof.c_str(), "w");
        if (!fh) {
            std::fprintf(stderr, "passcost: cannot write %s\n", prof.c_str());
            return 2;
        }
        for (int p = 0; p < 2; ++p) {
            uint32_t all = 0;
            for (const auto& [name, n] : r[p].profile) all += n;
            std::fprintf(fh, "%s: a 19h text for band 1, shown, then phase 0: %u instructions of the driver and the serial extension\n",
                         path_name[p], all);
            for (const auto& [name, n] : r[p].profile) std::fprintf(fh, "%6u  %s\n", n, name.c_str());
            std::fprintf(fh, "\n");
        }
        std::fclose(fh);
    }
    if (!md.empty()) {
        FILE* fh = std::fopen(md.c_str(), "w");
        if (!fh) {
            std::fprintf(stderr, "passcost: cannot write %s\n", md.c_str());
            return 2;
        }
        std::fputs(out.c_str(), fh);
        std::fclose(fh);
    }
    return status;
}
