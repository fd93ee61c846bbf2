// The rotor options of the predictor's command line.
#include <gtest/gtest.h>
#include <string>
#include "platform/host/pc.h"
#include "rotor/codec.h"
#include "rotor/options.h"
#include "tests/support/state_reset.h"

namespace {

// The lambdas in the table capture nothing, so they convert to this plain function pointer.
struct Taken {
    const char* arg;
    bool (*check)(const rot_settings&);
};

TEST(RotorOptions, Taken)
{
    // Both "/" and "-" open an option, and letter case does not matter. Angles and speeds are
    // typed in degrees and stored in tenths: "/rm=1.5" gives min_move 15, "/rr=450" gives range
    // 4500.
    const Taken cases[] = {
        {"/rp=2", [](const rot_settings& s) { return s.on == 1 && s.com.port == 2; }},
        {"-RP=4", [](const rot_settings& s) { return s.on == 1 && s.com.port == 4; }},
        {"/rb=4800", [](const rot_settings& s) { return s.on == 0 && s.com.speed == 4800; }},
        {"/ry=e", [](const rot_settings& s) { return s.com.parity == 'E'; }},
        {"/rd=7", [](const rot_settings& s) { return s.com.databits == 7; }},
        {"/rt=2", [](const rot_settings& s) { return s.com.stopbits == 2; }},
        {"/rc=easycomm", [](const rot_settings& s) { return s.cfg.proto == ROT_EASYCOMM; }},
        {"/rc=GS232", [](const rot_settings& s) { return s.cfg.proto == ROT_GS232; }},
        {"/rr=450", [](const rot_settings& s) { return s.cfg.range == 4500; }},
        {"/rf", [](const rot_settings& s) { return s.cfg.flip == 1; }},
        {"/rm=1.5", [](const rot_settings& s) { return s.cfg.min_move == 15; }},
        {"/rm=0", [](const rot_settings& s) { return s.cfg.min_move == 0; }},
        {"/rk=180,90", [](const rot_settings& s) { return s.cfg.park && s.cfg.park_az == 1800 && s.cfg.park_el == 900; }},
        {"/re=5", [](const rot_settings& s) { return s.cfg.point_el == 50; }},
        {"/rl=120", [](const rot_settings& s) { return s.cfg.pre_s == 120; }},
        {"/rv=2.5", [](const rot_settings& s) { return s.cfg.speed == 25; }},
    };
    for (const Taken& c : cases) {
        // Fresh defaults for each case keep one option from hiding another's effect: "/rb=4800"
        // must set the speed and still leave the rotor off.
        rot_settings s;
        rot_defaults(&s);
        EXPECT_EQ(rot_option(&s, c.arg), 0) << c.arg;
        EXPECT_TRUE(c.check(s)) << c.arg;
    }
}

TEST(RotorOptions, DefaultsLeaveTheRotorOff)
{
    rot_settings s;
    rot_defaults(&s);
    EXPECT_EQ(s.on, 0);
    EXPECT_EQ(s.com.speed, 9600);
    EXPECT_EQ(s.cfg.range, 3600);
    EXPECT_EQ(s.cfg.min_move, 20);
    EXPECT_EQ(s.cfg.park, 0);
    // The transceiver holds port 1 here, yet nothing is refused, because the port check applies
    // only once a rotor is switched on.
    EXPECT_EQ(rot_options_done(&s, 1), 0);
}

TEST(RotorOptions, RefusedAndNotOurs)
{
    // Besides values out of range, these cover a missing value, trailing characters ("/ry=ne",
    // "/rv=6x"), a second decimal ("/rm=1.55") and half a pair ("/rk=180").
    const char* refused[] = {"/rp=0", "/rp=5", "/rp=", "/rp", "/rb=19200", "/rb=4000", "/ry=x", "/ry=ne",
                             "/rd=6", "/rt=3", "/rc=xx", "/rr=400", "/rm=1.55", "/rm=21", "/rm=-1", "/rk=180",
                             "/rk=451,0", "/rk=10,181", "/re=46", "/rl=901", "/rv=0.4", "/rv=31", "/rv=6x"};
    for (const char* a : refused) {
        // The output is compared whole below, so text left by the previous case would fail this
        // one.
        state_reset();
        rot_settings s;
        rot_defaults(&s);
        EXPECT_EQ(rot_option(&s, a), 1) << a;
        EXPECT_EQ(pc::s.out, "Error in parameter: " + std::string(a) + "\n") << a;
    }
    // An argument without its leading sign, or with an unknown letter after the r, gives 2 and
    // prints nothing, which leaves it free for another parser.
    const char* others[] = {"/po=2", "/sp=4800", "/f1=145990000", "rp=2", "/", "/ra=1"};
    for (const char* a : others) {
        state_reset();
        rot_settings s;
        rot_defaults(&s);
        EXPECT_EQ(rot_option(&s, a), 2) << a;
        EXPECT_EQ(pc::s.out, "") << a;
    }
}

// The rotor's port is never the transceiver's; a parking position outside
// what the rotor can reach is refused.
TEST(RotorOptions, CombinationsRefused)
{
    // Unused argument slots are null, and an empty message means the combination is accepted.
    struct {
        const char* args[3];
        uint8_t trx_port;
        const char* message;
    } cases[] = {
        {{"/rp=1", nullptr, nullptr}, 1, "Rotor port 1 is the transceiver's port: each needs its own (/rp=, /po=)\n"},
        {{"/rp=2", nullptr, nullptr}, 1, ""},
        {{"/rp=2", "/rk=400,0", nullptr}, 1, "Rotor parking position beyond the rotor's range: keep /rk= within /rr= and /rf\n"},
        {{"/rp=2", "/rk=400,0", "/rr=450"}, 1, ""},
        {{"/rp=2", "/rk=0,120", nullptr}, 1, "Rotor parking position beyond the rotor's range: keep /rk= within /rr= and /rf\n"},
        {{"/rp=2", "/rk=0,120", "/rf"}, 1, ""},
        {{"/rk=400,0", nullptr, nullptr}, 1, ""},   // no rotor: nothing to check
    };
    for (const auto& c : cases) {
        state_reset();
        rot_settings s;
        rot_defaults(&s);
        // Order matters: "/rk=400,0" is taken while the range is still 3600, and "/rr=450" raises
        // it afterwards. So 4000 tenths can only be judged against the range in rot_options_done,
        // after the last option.
        for (const char* a : c.args) {
            if (a) {
                ASSERT_EQ(rot_option(&s, a), 0) << a;
            }
        }
        EXPECT_EQ(rot_options_done(&s, c.trx_port), c.message[0] ? 1 : 0) << c.args[0];
        EXPECT_EQ(pc::s.out, c.message);
    }
}

}  // namespace
