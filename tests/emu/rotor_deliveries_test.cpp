// The rotor output never holds up the range rates: PELLUMAR delivers the
// same values at the same ticks with a rotor as without one. The catcher
// (CATCH64, standing in for the driver) records the first 64 deliveries,
// made while the rotor's work samples and plans the coming pass; the
// rotor's line goes to a silent rotor, or nowhere (the cable pulled), or
// to the simulator with the transmit buffer of no concern.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "bench/host/harness.h"
#include "bench/host/process.h"
#include "bench/host/rotsim.h"
#include "tests/emu/scenario_cleanup.h"

using namespace bench;

namespace {

struct Caught {
    std::map<int, std::string> at_tick;   // low word of the tick -> the value's words
    int n = 0;
    bool consecutive = true;
    std::string pm;
    int pm_status = -1;
};

enum class Line { none, silent, pulled };

Caught run(const char* name, Line line)
{
    Caught c;
    RotSimOptions ro;
    ro.silent = true;
    RotSim rot(ro);
    StationOptions o;
    o.serial = false;
    if (line == Line::silent)
        o.ports = {nullmodem_line(2, rot.port())};
    if (line == Line::pulled)
        o.ports = {nullmodem_line(2, free_port())};
    Station s(name, o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"PELLUMAR", "SEREXT", "PROBE", "SETCLOCK", "CATCH64"}) s.tool(t);
    if (!s.missing().empty()) return c;
    put_file(s.folder(), std::string(SINTROVA_SOURCE_DIR) + "/tools/orbits/iss.tle", "ISS.TLE");
    s.line("SETCLOCK 2022 3 25 16 31 25");   // under 3 minutes before the rise: deliveries at once
    std::string rotor;
    if (line != Line::none) {
        s.line("SEREXT 2");
        rotor = " /rp=2 /rr=450";
    }
    s.step("PM", "PELLUMAR /tle=ISS.TLE /lat=47.0707 /lon=15.4395 /alt=360" + rotor);
    s.line("CATCH64");
    s.line("PROBE WAIT 120");
    for (int i = 0; i < 64; i++) s.line("PROBE CALL 50 " + hex(i) + " > D" + std::to_string(i) + ".OUT");
    auto r = s.go();
    if (r.timed_out) return c;
    c.pm = s.out("PM");
    c.pm_status = s.status("PM");
    int last = -1;
    for (int i = 0; i < 64; i++) {
        std::string l = s.file("D" + std::to_string(i) + ".OUT");
        int ax = probe_reg(l, "AX"), di = probe_reg(l, "DI");
        if (ax < 0 || di < 0) continue;
        c.n = ax;
        std::string v = hex(probe_reg(l, "BX"), 4) + hex(probe_reg(l, "CX"), 4) + hex(probe_reg(l, "DX"), 4) +
                        hex(probe_reg(l, "SI"), 4);
        c.at_tick[di] = v;
        if (last >= 0 && di != ((last + 1) & 0xFFFF)) c.consecutive = false;
        last = di;
    }
    return c;
}

TEST(RotorDeliveries, UnchangedByTheRotorOutput)
{
    Caught base = run("rdnone", Line::none);
    if (base.pm_status < 0) GTEST_SKIP() << "not built or DOSBox missing";
    ASSERT_EQ(base.pm_status, 0) << base.pm;
    ASSERT_GE(base.n, 64) << "no deliveries";
    EXPECT_TRUE(base.consecutive);
    for (Line line : {Line::silent, Line::pulled}) {
        const char* name = line == Line::silent ? "rdsilent" : "rdpulled";
        SCOPED_TRACE(name);
        Caught c = run(name, line);
        ASSERT_EQ(c.pm_status, 0) << c.pm;
        EXPECT_NE(c.pm.find("Rotor: GS-232 on COM2"), std::string::npos) << c.pm;
        ASSERT_GE(c.n, 64);
        EXPECT_TRUE(c.consecutive) << "a tick without a delivery";
        int common = 0;
        for (const auto& [tick, v] : c.at_tick) {
            auto it = base.at_tick.find(tick);
            if (it == base.at_tick.end()) continue;
            common++;
            EXPECT_EQ(v, it->second) << "tick " << tick;
        }
        EXPECT_GE(common, 40) << "the runs' deliveries did not overlap";
    }
}

}  // namespace
