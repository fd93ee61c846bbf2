// A third-party peer for the rotor: Hamlib's GS-232B and Easycomm II
// backends (rotctl on a pty that socat joins to the simulator's TCP port)
// point the bench's rotor simulator and read its position back. What
// Hamlib sends for an angle is what the rotor core builds for it, and what
// the simulator answers is what Hamlib reads. Runs only where Hamlib is
// installed.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include "bench/host/process.h"
#include "bench/host/rotsim.h"
#include "rotor/codec.h"

using namespace bench;

namespace {

struct HamlibCase {
    const char* model;     // rotctl's backend number
    RotProto proto;
    uint8_t core;
    double az, el;         // what rotctl is told
    int16_t az10, el10;    // the same for the core
    const char* position;  // what rotctl reads back
};

TEST(RotorHamlib, BackendsDriveTheSimulator)
{
    if (std::system("command -v rotctl >/dev/null 2>&1 && command -v socat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Hamlib's rotctl or socat not installed";
    const HamlibCase cases[] = {
        {"603", RotProto::gs232, ROT_GS232, 123.4, 45.6, 1234, 456, "123.00\n46.00\n"},
        {"603", RotProto::gs232, ROT_GS232, 400.0, 170.0, 4000, 1700, "400.00\n170.00\n"},
        {"202", RotProto::easycomm, ROT_EASYCOMM, 123.4, 45.6, 1234, 456, "123.40\n45.60\n"},
        {"202", RotProto::easycomm, ROT_EASYCOMM, 7.5, 0.0, 75, 0, "7.50\n0.00\n"},
    };
    std::string dir = std::filesystem::temp_directory_path() / ("rotor_hamlib_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int k = 0;
    for (const HamlibCase& c : cases) {
        SCOPED_TRACE(c.position);
        RotSimOptions o;
        o.proto = c.proto;
        o.speed = 2000;   // there by the time it is asked
        RotSim sim(o);
        ASSERT_TRUE(sim.listening());
        std::string pty = dir + "/rot" + std::to_string(k++) + ".pty";
        Child so = spawn({"socat", "PTY,raw,echo=0,link=" + pty, "TCP:127.0.0.1:" + std::to_string(sim.port())},
                         dir + "/socat.log");
        for (int i = 0; i < 150 && !std::filesystem::exists(pty); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        char a[16], e[16];
        std::snprintf(a, sizeof a, "%.1f", c.az);
        std::snprintf(e, sizeof e, "%.1f", c.el);
        run_output({"rotctl", "-m", c.model, "-r", pty, "P", a, e}, 5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string pos = run_output({"rotctl", "-m", c.model, "-r", pty, "p"}, 5000);
        stop(so);
        std::vector<RotLine> lines = sim.lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(lines[0].ok) << lines[0].text;
        char t[ROT_TEXT_MAX];
        uint16_t n = rot_point_text(c.core, c.az10, c.el10, t);
        EXPECT_EQ(lines[0].text + (c.proto == RotProto::gs232 ? "\r" : "\n"), std::string(t, n));
        for (const RotLine& l : lines) EXPECT_TRUE(l.ok) << l.text;
        EXPECT_EQ(pos, c.position);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
