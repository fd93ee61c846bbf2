// The pass-cost benchmark of the DOS build: SINTROVA.COM on the station
// bench in DOSBox at a fixed cycle count, PASSCOST.COM counting what each
// timer tick takes (bench/dos/passcost.cpp), and the records sorted by the
// kind of pass the driver ran in that tick.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace passcost {

// One tick as PASSCOST recorded it.
struct Tick {
    uint32_t cycles = 0;   // INT 08h entry to its return
    uint32_t loops = 0;    // foreground loop iterations in the tick before
    uint32_t serial = 0;   // of `cycles`, inside INT 14h (the serial extension)
    int phase_before = 0, phase_after = 0, cmd = 0;
};

std::vector<Tick> parse_ticks(const std::string& text);

// What the driver did in a tick, from its upd_phase and upd_command.
enum class Kind { between, counting, phase0, phase20, command, other };
Kind kind_of(const Tick& t);

// A figure over the ticks of one kind: the largest and the median.
struct Figure {
    int n = 0;
    uint32_t max = 0, median = 0;
};
Figure figure(std::vector<uint32_t> v);

// One DOSBox run of the bench for one floating-point path.
struct PathResult {
    bool ok = false;
    std::string error;                         // why not
    uint32_t bios = 0;                         // median window, nothing but the BIOS
    uint32_t base = 0;                         // median window with the serial extension and partner
    uint32_t base_loops = 0;                   // median loop count of a tick with those only
    std::map<Kind, std::vector<Tick>> ticks;   // the tracking cycle, by kind
    std::map<std::string, std::vector<Tick>> commands;   // first tick after each command
    std::map<int, uint32_t> service;           // INT 64h function -> cycles of one call
    // Cycles the whole tick lost to the driver, each tick's own pass and the
    // interrupts that followed it (serial transmit), by kind.
    std::map<Kind, std::vector<uint32_t>> whole;
    std::map<std::string, std::vector<uint32_t>> command_whole;
};

struct Options {
    int cycles = 2667;     // emulated instructions per millisecond
    int timeout_s = 180;
    bool keep = false;     // keep the scenario folders
};

PathResult run_path(bool coprocessor, const Options& o);

// A foreground program on COM2 receives a steady 9600 bit/s stream, the
// UART's FIFO off, while the driver tracks at /ui=18 with the display on
// and both bands updated (the partner delivers once a second).
struct FifoOptions {
    int cycles = 2667;
    int ticks = 10920;      // of tracking: 10 minutes at 18.2 ticks a second
    int speedup = 1;        // the PIT that much faster (every part counts ticks)
    bool coprocessor = true;
    bool keep = false;
};

struct FifoResult {
    bool ok = false;
    std::string error;
    uint64_t received = 0, lost = 0, overruns = 0;
    bool fifo_left = false;   // the UART still reported a FIFO
    int updates = 0;          // band updates the transceiver received meanwhile
    uint64_t sent = 0;        // bytes the line sent in all
};

FifoResult run_fifoless(const FifoOptions& o);

}  // namespace passcost
