// PELLUMAR.COM in DOSBox: what it refuses, with which message, leaving
// nothing resident; what it delivers to the driver during a pass, after
// the DOS clock is moved, and between passes.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include "bench/host/harness.h"
#include "orbit/observer.h"
#include "orbit/sgp4.h"
#include "orbit/time.h"
#include "orbit/tle.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

const char* const ISS =
    "ISS (ZARYA)\r\n"
    "1 25544U 98067A   22084.12316441  .00006730  00000+0  12782-3 0  9996\r\n"
    "2 25544  51.6446  32.9367 0004076 310.4490 170.3824 15.49536326332148\r\n";
// The same with the last digit of line 2 changed: its checksum fails.
const char* const BAD_SUM =
    "ISS (ZARYA)\r\n"
    "1 25544U 98067A   22084.12316441  .00006730  00000+0  12782-3 0  9996\r\n"
    "2 25544  51.6446  32.9367 0004076 310.4490 170.3824 15.49536326332147\r\n";
// A geostationary orbit (one revolution a day).
const char* const GEO =
    "GEO TEST\r\n"
    "1 99001U 20001A   22084.50000000 -.00000100  00000+0  00000+0 0  9993\r\n"
    "2 99001   0.0500 100.0000 0002000 200.0000 160.0000  1.00270000 10009\r\n";
// A file of comments only: no element set in it.
const char* const NO_SETS = "# element sets go here\r\n";
const char* const STATION = "/lat=47.0707 /lon=15.4395 /alt=360";

void write(const Station& s, const std::string& name, const char* text)
{
    std::ofstream(s.folder() + "/" + name, std::ios::binary) << text;
}

// The host build of the model: range rate over c at a UTC time.
double model_rate(int h, int mi, double sec)
{
    tle t;
    tle_error e;
    EXPECT_EQ(tle_find(ISS, (uint32_t)std::strlen(ISS), nullptr, &t, &e), 0);
    sgp4_model m;
    EXPECT_EQ(sgp4_init(&m, &t), 0);
    const jdate ep = tle_epoch(&t);
    const jdate when = jd_from_civil(2022, 3, 25, h, mi, sec);
    const double tm = minutes_between(ep, when);
    double r[3], v[3];
    EXPECT_EQ(sgp4_at(&m, tm, r, v), 0);
    const station st = {47.0707, 15.4395, 360.0};
    look l;
    observe(&st, when, r, v, &l);
    return rate_over_c(&l);
}

double peeked_double(const Station& s, const std::string& name)
{
    const auto b = s.peeked(name);
    double d = 0;
    if (b.size() == 8) std::memcpy(&d, b.data(), 8);
    return d;
}

}  // namespace

// Every refusal with its message and status 1; the vectors it would take
// are as before, and the copy that installs afterwards is the only one.
TEST(PredictorEmu, RefusalsLeaveNothingResident)
{
    Station s("pmrefuse");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"PELLUMAR", "PROBE", "SETCLOCK"}) s.tool(t);
    SKIP_IF_MISSING(s);
    write(s, "ISS.TLE", ISS);
    write(s, "BADSUM.TLE", BAD_SUM);
    write(s, "GEO.TLE", GEO);
    write(s, "EMPTY.TLE", "");
    write(s, "NOSETS.TLE", NO_SETS);
    const std::string st = STATION;
    s.line("SETCLOCK 2022 3 25 16 30 0");
    for (const char* v : {"08", "21", "63"}) s.line(std::string("PROBE VEC ") + v + " > V" + v + "A.OUT");
    s.step("HELP", "PELLUMAR /?");
    s.step("BADOPT", "PELLUMAR /tle=ISS.TLE " + st + " /pe=0");
    s.step("NOFILE", "PELLUMAR /tle=NONE.TLE " + st);
    s.step("NOTLE", "PELLUMAR " + st);
    s.step("NOSTAT", "PELLUMAR /tle=ISS.TLE");
    s.step("CHECKSUM", "PELLUMAR /tle=BADSUM.TLE " + st);
    s.step("MISSING", "PELLUMAR /tle=ISS.TLE /sat=AO-91 " + st);
    s.step("NOSETS", "PELLUMAR /tle=NOSETS.TLE " + st);
    s.step("DEEP", "PELLUMAR /tle=GEO.TLE " + st);
    s.step("NOSET", "PELLUMAR /tle=EMPTY.TLE " + st);
    s.step("RANGE", "PELLUMAR /tle=ISS.TLE /lat=91 /lon=15");
    s.line("SETCLOCK 2021 3 20 12 0 0");
    s.step("OLDDATE", "PELLUMAR /tle=ISS.TLE " + st);
    s.line("SETCLOCK 2022 3 25 16 30 0");
    s.line("PROBE NOFPU");
    s.step("NOFPU", "PELLUMAR /tle=ISS.TLE " + st);
    s.line("PROBE FPU");
    for (const char* v : {"08", "21", "63"}) s.line(std::string("PROBE VEC ") + v + " > V" + v + "B.OUT");
    s.step("FIRST", "PELLUMAR /tle=ISS.TLE /sat=iss (zarya) " + st);
    s.step("SECOND", "PELLUMAR /tle=ISS.TLE " + st);
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;

    const std::vector<std::pair<const char*, std::string>> refusals = {
        {"BADOPT", "Error in parameter: /pe=0"},
        {"NOFILE", "PELLUMAR: cannot read NONE.TLE: check the name given with /tle="},
        {"NOTLE", "PELLUMAR: no element-set file: give /tle=file"},
        {"NOSTAT", "PELLUMAR: no station: give /lat= and /lon= in degrees"},
        {"CHECKSUM", "PELLUMAR: BADSUM.TLE line 3: checksum is wrong: fetch the element sets again"},
        {"MISSING", "PELLUMAR: satellite AO-91 is not in ISS.TLE: give /sat= a name or number the file holds"},
        {"NOSETS", "PELLUMAR: no element set in NOSETS.TLE: give /tle= a file of two-line element sets"},
        {"NOSET", "PELLUMAR: no element set in EMPTY.TLE: give /tle= a file of two-line element sets"},
        {"DEEP", "PELLUMAR: GEO TEST has a period of 225 minutes or more (deep space), which this version does not predict"},
        {"RANGE", "PELLUMAR: station out of range: /lat= -90 to 90, /lon= -180 to 360 degrees, /alt= -500 to 9000 m"},
        {"OLDDATE", "PELLUMAR: the DOS date 2021-3-20 is more than a year before the element set's epoch: set the DOS clock to UTC"},
        {"NOFPU", "PELLUMAR: no coprocessor: the orbit model needs an 80387 (or a 486DX or later)"},
        {"SECOND", "PELLUMAR: already resident"},
    };
    for (const auto& [name, text] : refusals) {
        EXPECT_EQ(s.out_line(name, 1), text) << name;   // after the banner
        // A copy already there: status 2, which a start-up file run twice
        // takes as success.
        EXPECT_EQ(s.status(name), std::string(name) == "SECOND" ? 2 : 1) << name;
    }
    EXPECT_EQ(s.status("HELP"), 1);
    EXPECT_NE(s.out("HELP").find("/tle=file"), std::string::npos);
    for (const char* v : {"08", "21", "63"})
        EXPECT_EQ(s.out(std::string("V") + v + "A"), s.out(std::string("V") + v + "B")) << "INT " << v << "h";
    EXPECT_EQ(s.status("FIRST"), 0) << s.out("FIRST");
    const std::string first = s.out("FIRST");
    EXPECT_NE(first.find("Satellite: ISS (ZARYA), catalogue number 25544"), std::string::npos) << first;
    EXPECT_NE(first.find("Next pass: rise 2022-03-25 16:34:2"), std::string::npos) << first;
    EXPECT_NE(first.find(" at 87.1 degrees"), std::string::npos) << first;
}

// With the driver resident the predictor delivers the model's range rate
// during a pass; the DOS clock moved to another moment of the pass is
// followed within a second; moved to the next day between passes, nothing
// is delivered.
TEST(PredictorEmu, DeliversFollowsTheClockAndRestsBetweenPasses)
{
    Station s("pmpass");
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"PELLUMAR", "SEREXT", "SINTROVA", "PROBE", "SETCLOCK"}) s.tool(t);
    SKIP_IF_MISSING(s);
    write(s, "ISS.TLE", ISS);
    s.line("SETCLOCK 2022 3 25 16 33 0");
    s.step("PM", std::string("PELLUMAR /tle=ISS.TLE ") + STATION);
    s.line("SEREXT");
    s.step("INST", "SINTROVA");
    s.line("PROBE WAIT 36");
    s.peek("RISE", "rr_in");
    s.line("SETCLOCK 2022 3 25 16 39 50");
    s.line("PROBE WAIT 18");
    s.peek("CULM", "rr_in");
    s.line("SETCLOCK 2022 3 26 3 0 0");
    s.line("PROBE WAIT 2");
    s.poke("rr_in", 0, {1, 2, 3, 4, 5, 6, 7, 8});
    s.line("PROBE WAIT 36");
    s.peek("REST", "rr_in");
    auto r = s.go();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("PM"), 0) << s.out("PM");
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    // Read a tick or two after two seconds (the rate moves about 15 m/s a
    // second there), and within a second of the new time near culmination
    // (about 140 m/s a second).
    const double c = 299792458.0;
    const double rise = peeked_double(s, "RISE"), culm = peeked_double(s, "CULM");
    const double rise_truth = model_rate(16, 33, 2.0), culm_truth = model_rate(16, 39, 50.5);
    EXPECT_NEAR(rise * c, rise_truth * c, 60.0) << "at 16:33:02";
    EXPECT_NEAR(culm * c, culm_truth * c, 200.0) << "at 16:39:50";
    EXPECT_EQ(hex_bytes(s.peeked("REST")), "0102030405060708");
}
