// The rotor's messages at installation, in DOSBox: what PELLUMAR refuses
// of the rotor options and says when the rotor output is on, and SINTROVA
// refusing the port the predictor's rotor uses.
#include <gtest/gtest.h>
#include <string>
#include "bench/host/harness.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

// The steps build on one another in a single DOS session: what SEREXT, PELLUMAR and SINTROVA leave
// resident decides what the next step is told, so their order is part of the test.
TEST(RotorRefusals, MessagesAtInstallation)
{
    Station s("rotorrefuse");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"PELLUMAR", "SEREXT", "SINTROVA", "PROBE", "SETCLOCK"}) s.tool(t);
    SKIP_IF_MISSING(s);
    put_file(s.folder(), std::string(SINTROVA_SOURCE_DIR) + "/tools/orbits/iss.tle", "ISS.TLE");
    const std::string pm = "PELLUMAR /tle=ISS.TLE /lat=47.0707 /lon=15.4395 /alt=360 ";
    s.line("SETCLOCK 2022 3 25 12 0 0");
    // Must run before SEREXT 2 is loaded, since the refusal depends on COM2 having no extension
    // yet.
    s.step("NOSX", pm + "/rp=2");
    s.step("BADPORT", pm + "/rp=5");
    s.line("SEREXT 2");
    // Without /rr= the range is 360 degrees, as the OK step's message shows, so azimuth 400 lies
    // beyond it although elevation 0 fits.
    s.step("PARK", pm + "/rp=2 /rk=400,0");
    // The predictor installed here holds COM2 for its rotor, which is what SAME then runs into.
    s.step("OK", pm + "/rp=2 /rc=ea /rf /rk=180,90");
    s.line("SEREXT 1");
    s.step("SAME", "SINTROVA /po=2");
    // Differs from SAME only in the port, so its status 0 ties that refusal to the shared COM2.
    s.step("OTHER", "SINTROVA /po=1");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    EXPECT_EQ(s.status("NOSX"), 1);
    EXPECT_EQ(s.out_line("NOSX", 1), "PELLUMAR: no serial-BIOS extension on COM2 for the rotor: load SEREXT 2 first");
    EXPECT_EQ(s.status("BADPORT"), 1);
    EXPECT_EQ(s.out_line("BADPORT", 1), "Error in parameter: /rp=5");
    EXPECT_EQ(s.status("PARK"), 1);
    EXPECT_EQ(s.out_line("PARK", 1), "Rotor parking position beyond the rotor's range: keep /rk= within /rr= and /rf");
    EXPECT_EQ(s.status("OK"), 0) << s.out("OK");
    EXPECT_NE(s.out("OK").find("Rotor: Easycomm II on COM2, 360 degrees, elevation to 180\r\n"), std::string::npos)
        << s.out("OK");
    EXPECT_EQ(s.status("SAME"), 1);
    EXPECT_NE(s.out("SAME").find("Rotor port 2 is the transceiver's port: each needs its own (/rp=, /po=)\r\n"
                                 "Installation halted\r\n"), std::string::npos)
        << s.out("SAME");
    EXPECT_EQ(s.status("OTHER"), 0) << s.out("OTHER");
}

}  // namespace
