// What the soak makes of a run: the transceiver's log checked command by
// command, the foreground's file-work log, and the update cycles that should
// have reached the transceiver, counted against those that did. No I/O:
// everything here works on logs already collected.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "bench/host/trxsim.h"

namespace soak {

// One run of FILEWORK: its window on the simulator's clock (when the host
// saw its "begin" and its summary line appear in the log file), its BIOS
// ticks, and its figures. The driver's settings in force during it are the
// soak's own: whether updating was on and which bands it covered.
struct window {
    int64_t begin_ms = -1, end_ms = -1;   // -1: never seen
    uint32_t t0 = 0, t1 = 0;              // BIOS ticks at begin and end
    bool finished = false;                // its summary line arrived
    uint32_t rounds = 0, bytes = 0, errors = 0, mismatches = 0;
    bool updating = true;                 // continuous updating during it
    int16_t bflag = 2;                    // bands covered: 0, 1, 2 (both)
};

// Parses the lines of FILEWORK's log ("begin T0", then the summary) into
// `w`; returns false for a line that is neither.
bool parse_log_line(const std::string& line, window& w);

// The BIOS tick count runs from 0 to 1,573,039 and starts again at
// midnight: ticks from t0 to t1 across at most one midnight.
uint32_t bios_span(uint32_t t0, uint32_t t1);

struct command_counts {
    size_t commands = 0;                 // everything the transceiver received
    size_t malformed = 0;                // not one of the driver's texts
    size_t freq[2] = {0, 0};             // well-formed frequencies per band
    size_t off_band = 0;                 // a well-formed frequency too far from
                                         // every base frequency of its band
    size_t unbanded = 0;                 // a frequency before any band selection
    std::vector<std::string> examples;   // the first ten different malformed ones
};

// One frequency the transceiver was told, with the band selected before it.
struct freq_sent {
    int64_t ms;
    int band;
    uint32_t hz;
};

// Checks every command. A frequency counts as on its band when it lies
// within `max_shift_hz` of one of that band's base frequencies. `sends`
// receives the frequencies of the tracking loop: those after the link
// start-up (which ends with the frequency after the last "FN" command,
// a command only the start-up sends).
command_counts check_commands(const std::vector<bench::TrxCommand>& cmds, const std::vector<uint32_t> bases[2],
                              uint32_t max_shift_hz, std::vector<freq_sent>* sends = nullptr);

struct update_counts {
    int64_t due = 0;          // band updates the cycle schedule called for
    int64_t lost = 0;         // of them, never received
    int64_t extra = 0;        // received where no update was due
    int64_t while_off = 0;    // received while updating was off
};

// Lost updates in one window. With continuous updating, each covered band
// is sent once per update cycle (`cycle_ticks`: interval + 20), so the
// sends of a band lie whole cycles apart: a gap of k cycles is k - 1 lost
// updates, the stretch before the first and after the last send likewise,
// and a send less than half a cycle after the one before is extra. The
// simulator's clock is mapped onto the window's own ticks (its begin and
// end), which absorbs the emulator running slower than the wall clock.
// A command is logged when its last byte arrives: `latency_ticks` (the
// line time of one band update) widens the window's edges by that much.
// With updating off, the first `settle_ticks` of the window belong to the
// forced updates of the reconfiguring start before it and to the bytes
// still queued for the line; any band sent after them counts as sent while
// off.
update_counts count_updates(const window& w, const std::vector<freq_sent>& sends, uint32_t cycle_ticks,
                            uint32_t settle_ticks, double latency_ticks);

// The lines of a text that contain `key` (without their line ends), the
// first `keep` of them; their number in `count`.
std::vector<std::string> lines_with(const std::string& text, const std::string& key, size_t* count = nullptr,
                                    size_t keep = 10);

}  // namespace soak
