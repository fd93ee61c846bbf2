// The rotor output's DOS build on the station bench: ROTPASS.COM plans the
// ISS's 87 degree pass and follows it through the serial layer and a second
// SEREXT on COM2, whose nullmodem line goes to the rotor simulator (GS-232,
// 450 degrees); beside it SINTROVA tracks on COM1 over the first SEREXT with
// the partner delivering. The PC timer runs 32 times faster, the
// simulator's clock with it (about 25 s for the pass).
//
// Checked: every rotor line well formed, the line carried the texts the
// DOS build handed over, in order, and the antennas (the simulator's
// position, the texts replayed at the seconds they were sent) point within
// what the host run of the same core gives; the transceiver's commands all
// the driver's own texts. ROTPASS prints the cycles of each planning step
// and rotor turn (at core=normal, fixed cycles, one an instruction).
#include <gtest/gtest.h>
#include <cstdio>
#include <sstream>
#include <string>
#include "bench/host/harness.h"
#include "bench/host/rotsim.h"
#include "rotor/codec.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"
#include "tools/passmodel.h"
#include "tools/rotorpass.h"

using namespace bench;

namespace {

TEST(RotorEmu, IssHighPassBesideTheDriver)
{
    const uint16_t speedup = 32;
    RotSimOptions ro;
    ro.proto = RotProto::gs232;
    ro.range = 450;
    ro.time_scale = speedup;
    RotSim rot(ro);
    ASSERT_TRUE(rot.listening());
    StationOptions o;
    o.ports = {nullmodem_line(2, rot.port())};
    o.cputype = "pentium_slow";
    o.timeout_s = 120;
    Station s("rotor", o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"SINTROVA", "SEREXT", "PARTNER", "PROBE", "ROTPASS"}) s.tool(t);
    SKIP_IF_MISSING(s);

    passmodel::pass ps = passmodel::load_or_die("iss-high");
    rot_config c{};
    c.proto = ROT_GS232;
    c.range = 4500;
    c.min_move = 10;
    c.pre_s = 60;
    c.speed = 60;
    ASSERT_TRUE(rotorpass::write_rotpass(s.folder() + "/ROT.BIN", ps, c));
    rotorpass::stretch st = rotorpass::stretch_of(ps, c);
    double t0 = passmodel::on_grid(ps, st.from);
    int64_t ticks = (int64_t)((st.to - st.from) * passmodel::TICKS_PER_S) + 40;
    ASSERT_TRUE(passmodel::write_schedule(s.folder() + "/PASS.BIN", 18,
                                          passmodel::schedule_values(ps, t0, 18, (uint16_t)(ticks / 18 + 2))));

    s.step("SX1", "SEREXT 1");
    s.step("SX2", "SEREXT 2");
    s.line("PARTNER PASS.BIN");
    s.step("INST", "SINTROVA /f1=145990000 /f2=437800000 /ba=2 /ui=36");
    s.line("PROBE PIT " + hex(pit_divisor(speedup)));
    s.step("ROT", "ROTPASS ROT.BIN 2 ROT.LOG");
    s.line("PROBE PIT 0");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.status("SX1"), 0) << s.out("SX1");
    EXPECT_EQ(s.status("SX2"), 0) << s.out("SX2");
    EXPECT_EQ(s.status("INST"), 0) << s.out("INST");
    ASSERT_EQ(s.status("ROT"), 0) << s.out("ROT");
    std::printf("%s", s.out("ROT").c_str());

    // What the DOS build handed over, and when.
    rotorpass::result dos;
    std::istringstream log(s.file("ROT.LOG"));
    std::string line;
    while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t sp = line.find(' ');
        if (sp == std::string::npos) continue;
        dos.sent.push_back({std::stod(line.substr(0, sp)), line.substr(sp + 1) + "\r"});
    }
    rotorpass::result host = rotorpass::run(ps, c, 6);
    dos.plan = host.plan;   // the same samples, the same plan: the texts say so
    ASSERT_GT(dos.sent.size(), 100u);

    // The line carried exactly those texts, beside the position queries.
    std::vector<std::string> carried;
    int bad = 0;
    for (const RotLine& l : rot.lines()) {
        bad += !l.ok;
        if (l.text != "C2") carried.push_back(l.text + "\r");
    }
    EXPECT_EQ(bad, 0);
    ASSERT_EQ(carried.size(), dos.sent.size());
    for (size_t i = 0; i < carried.size(); i++) EXPECT_EQ(carried[i], dos.sent[i].second) << i;
    // The same core on the host sent the same texts at the same seconds.
    EXPECT_EQ(dos.sent, host.sent);

    rotorpass::measure(ps, c, 6, 0, 0, st.from, st.to, dos);
    std::printf("pointing error over the pass: largest %.1f deg (at %+.0f s), rms %.2f deg, %d texts\n", dos.max_err,
                dos.max_err_t, dos.rms_err, dos.texts);
    EXPECT_LE(dos.max_err, host.max_err + 0.5);

    int trx_bad = 0, freqs = 0;
    for (const TrxCommand& t : s.trx().commands()) {
        trx_bad += !t.exact;
        freqs += t.text.rfind("F", 0) == 0 && t.text.size() == 14;
    }
    EXPECT_EQ(trx_bad, 0);
    EXPECT_GT(freqs, 100) << "the driver did not track";
    EXPECT_FALSE(s.overrun());
}

}  // namespace
