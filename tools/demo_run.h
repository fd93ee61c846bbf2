// One satellite pass on the station bench: the orbit predictor (the DOS
// clock set to the pass) or the bench's partner (replaying the pass
// model's range rates) delivers, the serial-BIOS extension and the driver
// run in DOSBox, and the transceiver simulator records what the driver
// told it. The same pass is run through the driver's core on the host,
// with the same deliveries (the predictor's from its host build), and the
// two are compared command by command.
#pragma once
#include <stdint.h>
#include <cmath>
#include <string>
#include <vector>
#include "bench/host/trxsim.h"
#include "tools/hostpass.h"
#include "tools/passmodel.h"

namespace demo {

struct options {
    // The pass (a catalogue name or a table's path); its satellite's uplink
    // and downlink are the bands unless f1_hz/f2_hz say otherwise.
    std::string pass = "iss-high";
    // Stretch of the pass, seconds from closest approach; NAN: from 10 s
    // before the satellite rises (the driver's cycle is then under way when
    // it does) to 1 s after it sets.
    double from_s = NAN, to_s = NAN;
    uint32_t f1_hz = 0, f2_hz = 0;     // 0: the satellite's own
    uint16_t interval = 36;            // /ui
    uint16_t ft = 0;                   // /ft, fast tracking (0: the update cycle)
    uint16_t period = 91;              // partner: one delivery every 5 s
    // PELLUMAR.COM delivers (every tick) instead of the partner; the DOS
    // clock is set to `clock_s` (seconds from closest approach; NAN: two
    // minutes before the stretch, or where the pass table begins if that
    // is later: within the predictor's three-minute lead either way).
    bool predictor = false;
    double clock_s = NAN;
    uint32_t speed = 0;                // /sp (0: the driver's default)
    // The timer runs this many times faster once the driver is installed
    // (PROBE PIT 65536 / speedup): every part of the bench counts ticks, so
    // the pass is the same, only shorter in wall time. 1 = real time.
    uint16_t speedup = 8;
    std::string work_dir;              // artefacts are copied here when set
    int timeout_s = 0;                 // 0: from the length of the run
};

// A frequency command as the transceiver received it.
struct told {
    int64_t ms = -1;                   // trxsim clock, -1 for the host run
    int64_t tick = 0;                  // driver tick (DOSBox: estimated from ms)
    uint8_t band = 0;
    uint32_t hz = 0;
    double truth_hz = 0;               // the true frequency at that tick
};

struct outcome {
    std::string problem;               // why the bench could not run, else empty
    std::string folder;                // the DOSBox scenario folder; removed when
                                       // work_dir received a copy of it
    passmodel::pass ps{};
    double t_first = 0;                // pass time of driver tick 1
    int64_t wait_ticks = 0;            // ticks the bench waited
    std::string command_line;          // the driver's options
    uint32_t band_hz[2] = {0, 0};      // the driver's base frequencies

    // DOSBox
    std::vector<bench::TrxCommand> startup;    // the link start-up's commands
    std::vector<bench::TrxCommand> tracking;   // everything after them
    int64_t dos_ticks = 0;             // tcount of the resident driver at the end
    std::string status[4];             // rows 4-7, columns 58-75 of the final screen
    std::vector<told> dos_told;
    bool overrun = false;

    // The host run of the same pass.
    hostpass::run host;
    std::vector<told> host_told;
    int64_t partner_phase = 0;         // partner tick at the driver's tick 1
    std::string source;                // where the deliveries came from
    uint32_t first_count = 0;          // predictor: the BIOS count of the driver's tick 1

    // Cross-check
    bool startup_ok = false;
    bool same_commands = false;        // same texts, same order
    size_t compared = 0;
    std::string first_difference;
    double max_tick_deviation = 0;     // |DOSBox tick - host tick| after alignment
    std::vector<double> tick_deviation; // per frequency command both runs sent
    double tick_rate = 0;              // ticks per second of the emulator, as fitted
    double nominal_tick_rate = 0;      // ticks per second the PIT was set to

    // Accuracy over the part of the pass above the horizon, DOSBox timing.
    hostpass::accuracy acc[2];
};

// The options with the pass's own bands filled in where they are 0.
options with_bands(const options& o, const passmodel::pass& ps);
// The start-up commands the transceiver must receive first.
std::vector<std::string> expected_startup(const options& o);
// The driver's command line for these options.
std::string command_line(const options& o);

// How far, in ticks, a DOSBox command may lie from the host's.
double tick_tolerance(uint16_t speedup);

outcome run(const options& o);

}  // namespace demo
