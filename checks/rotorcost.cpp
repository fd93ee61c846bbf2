// rotorcost: what PELLUMAR's rotor output adds to a timer interrupt, from
// the DOS build in DOSBox at core=normal and cycles=fixed 2667 (one cycle an
// instruction, as make bench counts). PASSCOST.COM, installed after the
// predictor, reads the cycle counter as INT 08h enters and returns: the
// window holds the predictor's delivery before the end-of-interrupt and its
// work after it. Two runs each, with the rotor (GS-232 on COM2 to the rotor
// simulator) and without: from 16:31:25 on the ISS's 87 degree pass day
// (the rotor samples and plans the coming pass) and from 16:37:50 (the
// satellite up: sampling, planning, then following, a turn a second).
//
//   rotorcost [--ticks N] [--md FILE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "bench/host/harness.h"
#include "bench/host/rotsim.h"
#include "checks/passcost_run.h"

using namespace bench;

namespace {

std::vector<uint32_t> record(const char* name, const char* clock, bool rotor, int ticks)
{
    RotSimOptions ro;
    ro.range = 450;
    RotSim rot(ro);
    StationOptions o;
    o.serial = false;
    o.cputype = "pentium_slow";
    o.cycles = "fixed 2667";
    o.timeout_s = 240;
    if (rotor) o.ports = {"serial2=nullmodem server:127.0.0.1 port:" + std::to_string(rot.port()) + " transparent:1"};
    Station s(name, o);
    for (const char* t : {"PELLUMAR", "SEREXT", "PROBE", "SETCLOCK", "PASSCOST"}) s.tool(t);
    if (!s.missing().empty()) {
        std::fprintf(stderr, "rotorcost: not built: %s\n", s.missing().c_str());
        std::exit(2);
    }
    put_file(s.folder(), std::string(SINTROVA_SOURCE_DIR) + "/tools/orbits/iss.tle", "ISS.TLE");
    s.line(std::string("SETCLOCK 2022 3 25 ") + clock);
    if (rotor) s.line("SEREXT 2");
    s.line(std::string("PELLUMAR /tle=ISS.TLE /lat=47.0707 /lon=15.4395 /alt=360") + (rotor ? " /rp=2 /rr=450" : ""));
    s.line("PASSCOST REC " + std::to_string(ticks) + " > REC.OUT");
    s.go();
    std::vector<uint32_t> c;
    for (const passcost::Tick& t : passcost::parse_ticks(s.file("REC.OUT"))) c.push_back(t.count);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    int ticks = 1000;
    const char* md = nullptr;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--ticks") && i + 1 < argc) ticks = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--md") && i + 1 < argc) md = argv[++i];
        else {
            std::fprintf(stderr, "usage: rotorcost [--ticks N] [--md FILE]\n");
            return 2;
        }
    }
    std::string out = "| from | rotor | ticks | median | 99th percentile | largest |\n|---|---|---|---|---|---|\n";
    for (const char* clock : {"16 31 25", "16 37 50"}) {
        for (bool rotor : {false, true}) {
            passcost::Figure f = passcost::figure(record(rotor ? "rcost1" : "rcost0", clock, rotor, ticks));
            char row[200];
            std::snprintf(row, sizeof row, "| %s | %s | %d | %u | %u | %u |\n", clock, rotor ? "yes" : "no", f.n,
                          f.median, f.p99, f.max);
            out += row;
        }
    }
    std::printf("Cycles (instructions) of INT 08h, PELLUMAR's delivery and its work after the end-of-interrupt:\n\n%s",
                out.c_str());
    if (md) {
        FILE* f = std::fopen(md, "w");
        if (f) {
            std::fputs(out.c_str(), f);
            std::fclose(f);
        }
    }
    return 0;
}
