// One pass run through the driver's own core on the host, tick by tick, as
// the resident driver would see it: the partner delivers a range rate every
// `period` ticks, the timer hook counts each tick and runs a work pass, and
// what the work pass writes to the serial port is read as a transceiver
// would read it.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/passmodel.h"

namespace hostpass {

struct settings {
    uint32_t base_hz[2] = {145900000u, 435300000u};
    int16_t bflag = 2;                 // both bands
    uint16_t interval = 400;           // /ui
    uint8_t numcoflag = 1;             // coprocessor present
    uint16_t ft = 0;                   // /ft: fast tracking, one band every ft ticks (0 = off)
    uint16_t itflag = 0;               // /it: band 1 corrected as a transmit frequency
};

// One frequency command the transceiver received.
struct sent {
    int64_t tick;                      // driver tick of the work pass that sent it (1 = first)
    uint8_t band;                      // band index selected by the DC command before it
    uint32_t hz;                       // the frequency it set
    uint32_t hold_hz;                  // the same send, had the last computed shift been held
};

struct run {
    std::vector<sent> sends;
    std::vector<std::string> commands; // every command, in order
    std::vector<int64_t> command_ticks; // the driver tick of each
    std::string status[4];             // status block, rows 4-7, columns 58-75
};

// Drives the core for `nticks` ticks. The partner delivers schedule value
// j at its own tick j * period; the driver's tick k is the partner's tick
// partner_tick0 + k - 1 (0: the driver counts from the tick of the first
// delivery, which is the one that wakes it).
run drive(const settings& s, const std::vector<double>& schedule, uint16_t period, int64_t partner_tick0,
          int64_t nticks);

// Accuracy over a stretch of the pass, for one band.
struct accuracy {
    double max_abs_hz = 0, rms_hz = 0;            // the driver
    double hold_max_abs_hz = 0, hold_rms_hz = 0;  // holding the last computed shift
    int64_t ticks = 0;                            // ticks measured
    int64_t unset_ticks = 0;                      // ticks before the band's first send
};

// Compares the frequency the transceiver held at each driver tick in
// [from_tick, to_tick] with the truth. Driver tick k lies at time
// t_first + (k - 1) / TICKS_PER_S, where t_first is the pass time of the
// wake-up delivery. Ticks before the band's first send are not measured.
accuracy measure(const run& r, const passmodel::pass& ps, double t_first, uint8_t band, uint32_t base_hz,
                 int64_t from_tick, int64_t to_tick);

// The frequency held by band `band` after every tick, from the sends
// (0 before the first). Index k is driver tick k; index 0 is unused.
std::vector<uint32_t> held_per_tick(const run& r, uint8_t band, int64_t nticks, bool hold_baseline = false);

}  // namespace hostpass
