// predcost: what PELLUMAR.COM costs in the timer interrupt (make bench).
//
//   predcost [--cycles N] [--keep]
//
// Runs the station in DOSBox at a fixed cycle count (normal core, one cycle
// an instruction) and counts every timer tick with PASSCOST.COM: the BIOS
// alone, then the bench's partner (signature only) with the serial
// extension and the driver, which gives the driver's counting pass; then
// PELLUMAR with them, during the ISS's high pass of the catalogue (a range
// rate every tick) and between passes. The predictor's share of a tick is
// what the tick takes in the predictor's code (PASSCOST counts it apart,
// the predictor being the program behind INT 63h): its hook, its call of
// the driver's function 03h and the check after the end-of-interrupt. The
// ticks that also run the model stand apart; what they take beyond the
// others is one evaluation with the table it prepares. Prints the figures
// and the processor share on a 386SX at 16 MHz with a 387. Exit status 0
// with every figure, 2 when the bench could not run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>
#include "bench/host/harness.h"
#include "checks/passcost_run.h"

using namespace passcost;

namespace {

const char* const STATION = "/lat=47.0707 /lon=15.4395 /alt=360";
// A tick that runs the model takes thousands of instructions more.
const uint32_t MODEL_TICK = 1500;
// Clocks per instruction assumed on a 386SX at 16 MHz with a 387SX: the
// driver's 6 for integer code; two thirds of the model's instructions are
// the 387's (objdump of the resident model), which take 20 to several
// hundred clocks (multiply about 30, divide 90, square root 125, sine and
// cosine 120 to 770): 40 on average, mixed, is on the safe side.
const double SX16_MHZ = 16.0, MODEL_CPI = 40.0, INT_CPI = 6.0;

struct Run {
    bench::Station s;
    explicit Run(const std::string& name, const bench::StationOptions& o) : s(name, o)
    {
        for (const char* t : {"PELLUMAR", "SINTROVA", "SEREXT", "PARTNER", "PASSCOST", "SETCLOCK", "PROBE"})
            s.tool(t);
        std::filesystem::copy_file(std::string(SOURCE_DIR) + "/tools/orbits/iss.tle", s.folder() + "/ISS.TLE",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    int cycles = 2667;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--cycles") && i + 1 < argc) cycles = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--keep")) keep = true;
        else {
            std::fprintf(stderr, "usage: predcost [--cycles N] [--keep]\n");
            return 2;
        }
    }
    bench::StationOptions so;
    so.cycles = "fixed " + std::to_string(cycles);
    so.cputype = "pentium_slow";
    so.timeout_s = 120;
    // The driver alone (beside the partner's signature), no update cycle
    // within the run: its counting pass.
    Run base("predcost-base", so);
    base.s.line("PASSCOST REC 40 > BIOS.OUT");
    base.s.line("PARTNER");
    base.s.line("PASSCOST REC 40 > PARTNER.OUT");
    base.s.line("SEREXT");
    base.s.step("INST", "SINTROVA /ui=65000");
    base.s.line("PROBE CALL 1C");
    base.s.line("PASSCOST REC 60 > DRIVER.OUT");
    // During the pass, a minute before culmination; and between passes.
    Run pass("predcost-pass", so), rest("predcost-rest", so);
    pass.s.line("SETCLOCK 2022 3 25 16 38 50");
    rest.s.line("SETCLOCK 2022 3 25 21 0 0");
    for (Run* r : {&pass, &rest}) {
        r->s.line("PASSCOST REC 40 > BIOS.OUT");
        r->s.step("PM", std::string("PELLUMAR /tle=ISS.TLE ") + STATION);
        r->s.line("SEREXT");
        r->s.step("INST", "SINTROVA /ui=65000");
        r->s.line("PROBE CALL 1C");
        r->s.line("PROBE WAIT 20");
        r->s.line("PASSCOST REC 360 > TICKS.OUT");
    }
    if (!base.s.missing().empty()) {
        std::fprintf(stderr, "predcost: not built: %s\n", base.s.missing().c_str());
        return 2;
    }
    auto f1 = std::async(std::launch::async, [&] { return pass.s.go(); });
    auto f2 = std::async(std::launch::async, [&] { return rest.s.go(); });
    const auto r0 = base.s.go();
    const auto r1 = f1.get(), r2 = f2.get();
    int status = 0;
    for (Run* r : {&base, &pass, &rest}) {
        if (r->s.result().timed_out || r->s.status("INST") != 0) {
            std::fprintf(stderr, "predcost: %s did not run: %s %s\n", r->s.folder().c_str(),
                         r->s.out("PM").c_str(), r->s.out("INST").c_str());
            status = 2;
        }
    }
    if (status) return status;
    const uint32_t bios = median_of(parse_ticks(base.s.out("BIOS")));
    const uint32_t partner = median_of(parse_ticks(base.s.out("PARTNER"))) - bios;
    const uint32_t driver = median_of(parse_ticks(base.s.out("DRIVER"))) - bios - partner;
    std::printf("BIOS tick %u instructions; the partner's signature-only hook %u; the driver's counting pass %u\n",
                bios, partner, driver);
    for (Run* r : {&pass, &rest}) {
        const auto ticks = parse_ticks(r->s.out("TICKS"));
        std::vector<uint32_t> plain, model;
        for (const auto& t : ticks) {
            // PASSCOST counts the instructions in the code of the program
            // behind INT 63h apart: the predictor's, exactly.
            const uint32_t share = t.partner;
            (share > MODEL_TICK ? model : plain).push_back(share);
        }
        // A tick in which the driver's own pass ran longer (its display,
        // now and then) stands out by a hundred instructions or more.
        const uint32_t usual = figure(plain).median;
        std::vector<uint32_t> own;
        int longer = 0;
        for (uint32_t x : plain) {
            if (x > usual + 100) ++longer;
            else own.push_back(x);
        }
        const Figure p = figure(own), m = figure(model);
        std::printf("%s: %zu ticks; the predictor's share of a tick: median %u, largest %u instructions "
                    "(%d ticks with a longer pass of the driver left out)\n",
                    r == &pass ? "during the pass (a range rate every tick)" : "between passes", ticks.size(),
                    p.median, p.max, longer);
        if (m.n) {
            const uint32_t eval = m.median - p.median;
            const double ms = eval * MODEL_CPI / (SX16_MHZ * 1000.0);
            const double per_s = 18.2065 / 18.0 * (eval * MODEL_CPI + 17.0 * p.median * INT_CPI) /
                                 (SX16_MHZ * 1e6) * 100.0;
            if (r == &pass)
                std::printf("  %d ticks ran the model: median %u, largest %u instructions beyond the others "
                            "(one evaluation and its table; %.1f ms on a 386SX-16 at %.0f clocks an "
                            "instruction: %.1f %% of that processor at one evaluation a second)\n",
                            m.n, eval, m.max - p.median, ms, MODEL_CPI, per_s);
            else
                std::printf("  %d ticks ran the model: median %u instructions beyond the others (the window "
                            "check every ten seconds: the model now and three minutes ahead)\n",
                            m.n, eval);
        }
    }
    if (!keep)
        for (Run* r : {&base, &pass, &rest}) std::filesystem::remove_all(r->s.folder());
    (void)r0;
    (void)r1;
    (void)r2;
    return 0;
}
