// soak: hours of tracking on the station bench, and what went wrong.
//
//   soak [--hours H | --minutes M] [--round M] [--off F] [--speedup N]
//        [--ui TICKS] [--sp BITS] [--ft N] [--ba LIST] [--cycles C]
//        [--out DIR] [--timeout S]
//
//   --hours, --minutes  simulated time of tracking (default 6 hours)
//   --round M           simulated minutes between reconfiguring starts (5)
//   --off F             part of each round with updating off (0.1; 0: never)
//   --speedup N         the PC timer N times faster once the driver is
//                       installed (PROBE PIT 65536/N; default 32)
//   --ui, --sp          the driver's /ui (36) and /sp (9600)
//   --ft N              the driver's fast tracking, /ft=N (default: none)
//   --ba LIST           /ba of successive rounds, e.g. 2,1,2,0 (the default)
//   --cycles C          DOSBox's cycles setting ("fixed 10000")
//   --out DIR           keep the transceiver's log and DOSBox's folder there
//
// Prints the simulated hours, the commands sent, each band's frequencies,
// malformed or cut commands, lost updates, the foreground's file errors and
// DOSBox's "Overrun" lines. Exit status 0 when nothing was malformed or off
// its band, the file work had no error, DOSBox reported no overrun, every
// start succeeded and, with both bands updated in every round, neither band
// got less than a third of the frequencies; 1 otherwise; 2 when the bench
// could not run or the options are wrong.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include "bench/host/harness.h"
#include "tools/passmodel.h"
#include "tools/soak_run.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: soak [--hours H | --minutes M] [--round M] [--off F] [--speedup N]\n"
                 "            [--ui TICKS] [--sp BITS] [--ft N] [--ba LIST] [--cycles C] [--out DIR]\n"
                 "            [--timeout S]\n");
    return 2;
}

bool parse_bands(const std::string& s, std::vector<int16_t>& out)
{
    out.clear();
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.size() != 1 || item[0] < '0' || item[0] > '2') return false;
        out.push_back((int16_t)(item[0] - '0'));
    }
    return !out.empty();
}

std::string bands_text(const std::vector<int16_t>& b)
{
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) s += (i ? "," : "") + std::to_string(b[i]);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    soak::options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        double d = std::atof(v.c_str());
        if (a == "--hours") o.sim_minutes = d * 60;
        else if (a == "--minutes") o.sim_minutes = d;
        else if (a == "--round") o.round_minutes = d;
        else if (a == "--off") o.off_share = d;
        else if (a == "--speedup") o.speedup = (uint16_t)d;
        else if (a == "--ui") o.interval = (uint16_t)d;
        else if (a == "--sp") o.speed = (uint32_t)d;
        else if (a == "--ft") o.fast = (uint16_t)d;
        else if (a == "--ba") {
            if (!parse_bands(v, o.bands)) return usage();
        } else if (a == "--cycles") o.cycles = v;
        else if (a == "--out") o.work_dir = v;
        else if (a == "--timeout") o.timeout_s = (int)d;
        else return usage();
    }
    if (o.sim_minutes <= 0 || o.round_minutes <= 0 || o.off_share < 0 || o.off_share >= 1 || o.speedup < 1 ||
        (65536 % o.speedup) != 0)
        return usage();

    double tick_rate = bench::pit_ticks_per_s(o.speedup);
    std::printf("Sintrova soak: %.1f simulated minutes on the station bench\n", o.sim_minutes);
    std::printf("  driver    %s\n", soak::install_command(o).c_str());
    std::printf("  partner   a range rate at every tick (+-2.4e-5 over c, one swing every 4000 ticks)\n");
    std::printf("  timer     %ux faster once installed (%.0f ticks/s): about %.1f minutes of wall time\n",
                o.speedup, tick_rate, o.sim_minutes * passmodel::TICKS_PER_S / tick_rate);
    std::printf("  rounds    every %.1f simulated minutes a reconfiguring start (/f1 /f2%s /ba=%s in turn)%s\n",
                o.round_minutes, o.off_share > 0 ? " /up" : "", bands_text(o.bands).c_str(),
                o.off_share > 0 ? ",\n            updating off for the first part of each round, then /up again" : "");
    std::printf("  foreground FILEWORK: create, write, read back, compare and delete files, all the while\n");
    std::printf("\nRunning DOSBox ...\n");
    std::fflush(stdout);

    soak::outcome r = soak::run(o);
    if (!r.problem.empty() && r.windows_finished == 0) {
        std::printf("The bench could not run: %s\n", r.problem.c_str());
        return 2;
    }
    double hours = r.driver_ticks / passmodel::TICKS_PER_S / 3600.0;
    std::printf("\n");
    std::printf("  simulated time          %.2f hours (%u driver ticks) in %.1f minutes of wall time\n", hours,
                r.driver_ticks, r.wall_s / 60);
    std::printf("  commands sent           %zu (frequencies: band 1 %zu, band 2 %zu)\n", r.cmds.commands,
                r.cmds.freq[0], r.cmds.freq[1]);
    size_t tracked = r.tracked[0] + r.tracked[1];
    std::printf("  tracking frequencies    band 1 %zu (%.0f%%), band 2 %zu (%.0f%%)%s\n", r.tracked[0],
                tracked ? 100.0 * r.tracked[0] / tracked : 0.0, r.tracked[1],
                tracked ? 100.0 * r.tracked[1] / tracked : 0.0,
                r.both_bands ? (r.shared() ? ": shared (a third or more each)" : ": NOT SHARED (less than a third)")
                             : "");
    std::printf("  malformed or cut        %zu\n", r.cmds.malformed);
    for (const auto& e : r.cmds.examples) std::printf("                          \"%s\"\n", e.c_str());
    std::printf("  off-band frequencies    %zu (none may lie further than a Doppler shift from a base)\n",
                r.cmds.off_band);
    if (r.cmds.unbanded) std::printf("  frequencies before any band selection: %zu\n", r.cmds.unbanded);
    if (o.fast)
        std::printf("  lost updates            not counted: fast tracking sends only frequencies that changed\n");
    else
        std::printf("  lost updates            %lld of %lld due (extra sends %lld, sent while updating off %lld)\n",
                    (long long)r.updates.lost, (long long)r.updates.due, (long long)r.updates.extra,
                    (long long)r.updates.while_off);
    std::printf("  foreground file work    %zu of %zu runs finished, %llu rounds, %llu bytes: errors %llu, "
                "mismatches %llu\n",
                r.windows_finished, r.windows.size(), (unsigned long long)r.file_rounds,
                (unsigned long long)r.file_bytes, (unsigned long long)r.file_errors,
                (unsigned long long)r.file_mismatches);
    for (const auto& m : r.file_messages) std::printf("                          %s\n", m.c_str());
    std::printf("  reconfiguring starts    %zu: %zu failed, %zu base-frequency reports, %zu not responding, "
                "%zu rejected arguments\n",
                r.starts, r.failed_starts, r.base_reports, r.not_responding, r.rejected);
    std::printf("  DOSBox \"Overrun\" lines %zu\n", r.overruns);
    for (const auto& m : r.overrun_text) std::printf("                          %s\n", m.c_str());
    if (!r.problem.empty()) std::printf("  bench problem: %s\n", r.problem.c_str());
    bool ok = r.passed();
    // Without --out the scenario folder stays only to look at a failure.
    if (!r.folder.empty() && ok) std::filesystem::remove_all(r.folder);
    else if (!r.folder.empty()) std::printf("  DOSBox's folder: %s\n", r.folder.c_str());
    if (!o.work_dir.empty()) std::printf("  logs: %s\n", o.work_dir.c_str());
    std::printf("\n%s\n", ok ? "Soak passed." : "SOAK FAILED");
    return ok ? 0 : 1;
}
