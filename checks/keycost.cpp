// keycost: what the hotkeys add to a key's interrupt (make bench).
//
//   keycost [--cycles N] [--md FILE]
//
// Runs the station bench in DOSBox (normal core, fixed N cycles a
// millisecond, one cycle an instruction) twice, without and with KEYHOOK
// (the predictor's hotkeys), the driver resident both times, and presses
// the same keys into DOSBox's window each time: a letter, Ctrl+Alt+Up,
// another letter, Ctrl+Alt+C, Esc. KEYCOST, in front of INT 09h, reads the
// cycle counter around the keyboard interrupt. Prints per kind of scan
// code the least instructions of the interrupt without and with the hook,
// and their difference. Exit status 0 with the figures, 2 when the bench
// could not run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "bench/host/harness.h"
#include "bench/host/xkeys.h"

using namespace bench;

namespace {

struct Kind {
    const char* name;
    std::vector<int> scans;
};

const Kind KINDS[] = {
    {"a letter, pressed or let go (passes)", {0x1E, 0x9E, 0x30, 0xB0}},
    {"Ctrl or Alt, pressed or let go (passes)", {0x1D, 0x9D, 0x38, 0xB8}},
    {"the E0h prefix of a grey key (passes)", {0xE0}},
    {"a hotkey's press: Ctrl+Alt+Up, Ctrl+Alt+C (taken, posted)", {0x48, 0x2E}},
    {"a hotkey's release (taken)", {0xC8, 0xAE}},
};

// scan code -> least cycles of its interrupts; empty when the run failed.
std::map<int, long> run(bool hook, int cycles)
{
    std::map<int, long> least;
    XKeyboard kb;
    if (kb.display().empty()) return least;
    StationOptions o;
    o.display = kb.display();
    o.cycles = "fixed " + std::to_string(cycles);
    o.cputype = "pentium_slow";
    Station s(hook ? "keycost_hook" : "keycost_plain", o);
    for (const char* t : {"KEYHOOK", "KEYCOST", "SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    if (!s.missing().empty()) return least;
    if (hook) s.line("KEYHOOK");
    s.line("SEREXT");
    s.line("PARTNER");
    s.line("SINTROVA /ui=2000");
    s.line("echo x > READY.TXT");
    s.line("KEYCOST COST.TXT");
    std::thread presser([&] {
        if (!wait_for_file(s.folder() + "/READY.TXT", 30000)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kb.press({"a", "ctrl+alt+Up", "b", "ctrl+alt+c", "a", "b", "Escape"}, 200);
    });
    auto r = s.go();
    presser.join();
    if (r.timed_out) return least;
    std::istringstream in(s.file("COST.TXT"));
    std::string scan;
    long c;
    while (in >> scan >> c) {
        const int sc = (int)std::strtol(scan.c_str(), nullptr, 16);
        auto it = least.find(sc);
        if (it == least.end() || c < it->second) least[sc] = c;
    }
    return least;
}

long least_of(const std::map<int, long>& m, const std::vector<int>& scans)
{
    long v = -1;
    for (int s : scans) {
        auto it = m.find(s);
        if (it != m.end() && (v < 0 || it->second < v)) v = it->second;
    }
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    int cycles = 2667;
    std::string md;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--cycles" && i + 1 < argc) cycles = std::atoi(argv[++i]);
        else if (a == "--md" && i + 1 < argc) md = argv[++i];
        else {
            std::fprintf(stderr, "keycost [--cycles N] [--md FILE]\n");
            return 2;
        }
    }
    const auto plain = run(false, cycles);
    const auto hook = run(true, cycles);
    if (plain.empty() || hook.empty()) {
        std::fprintf(stderr, "keycost: the bench did not run (DOSBox, Xvfb, xdotool, the DOS programs)\n");
        return 2;
    }
    std::ostringstream t;
    t << "| Keyboard interrupt (INT 09h, BIOS and intercept) | without the hotkeys | with them | added |\n"
      << "|---|---|---|---|\n";
    bool all = true;
    for (const Kind& k : KINDS) {
        const long a = least_of(plain, k.scans), b = least_of(hook, k.scans);
        if (a < 0 || b < 0) all = false;
        t << "| " << k.name << " | " << a << " | " << b << " | " << (a < 0 || b < 0 ? 0 : b - a) << " |\n";
    }
    std::fputs(t.str().c_str(), stdout);
    if (!md.empty()) write_text(md, t.str());
    return all ? 0 : 2;
}
