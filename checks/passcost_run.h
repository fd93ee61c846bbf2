// The pass-cost benchmark of the DOS build: SINTROVA.COM on the station
// bench in DOSBox at a fixed cycle count, PASSCOST.COM counting what each
// timer tick takes (bench/dos/passcost.cpp), and the ticks sorted by the
// kind of pass the driver ran in them. Also the FIFO-less receiver
// scenario: a program on COM2 receiving a steady stream while the driver
// tracks.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace passcost {

// One tick as PASSCOST recorded it, with the two words of the driver it
// watched (a, b) before and after.
struct Tick {
    uint32_t count = 0;    // instructions, INT 08h entry to its return
    uint32_t loops = 0;    // foreground loop iterations in the tick before
    uint32_t serial = 0;   // of `count`, the serial extension's
    int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    uint32_t driver = 0;   // of `count`, the driver's (its timer hook included)
    uint32_t partner = 0;  // of `count`, the partner's (or the predictor's)
    uint32_t after = 0;    // the serial extension's UART interrupts until the next tick
};

std::vector<Tick> parse_ticks(const std::string& text);

// What the driver did in a tick. In the update cycle the words are
// upd_phase and upd_command; in fast tracking ft_last and ft_shown (a
// band's turn, a refresh of the display), and the serial extension's share
// tells whether the turn sent anything.
enum class Kind {
    between, counting, phase0, phase20, command,
    fast_idle, fast_sent, fast_held, fast_shown, fast_sent_shown, other
};
Kind cycle_kind(const Tick& t);
Kind fast_kind(const Tick& t);

// A figure over the ticks of one kind: the largest, the median and the
// 99th percentile.
struct Figure {
    int n = 0;
    uint32_t max = 0, median = 0, p99 = 0;
};
Figure figure(std::vector<uint32_t> v);
// The median of the ticks' instruction counts.
uint32_t median_of(const std::vector<Tick>& v);

// A tick, by kind.
struct Sample {
    Tick tick;
};

// The DOSBox runs of one floating-point path.
struct PathResult {
    bool ok = false;
    std::string error;                  // why not
    uint32_t bios = 0;                  // median tick, nothing but the BIOS
    uint32_t base = 0;                  // median tick with the serial extension and partner
    std::map<Kind, std::vector<Sample>> samples;
    std::map<std::string, std::vector<Sample>> commands;   // the tick that took each command
    std::map<int, uint32_t> service;    // INT 64h function -> instructions of one call
    // The longest pass (a 19h text for band 1, shown, then phase 0), instruction by
    // instruction: per function of the driver and of the serial extension.
    std::vector<std::pair<std::string, uint32_t>> profile;
};

struct Options {
    int cycles = 2667;     // emulated instructions per millisecond
    int timeout_s = 180;
    bool keep = false;     // keep the scenario folders
    // The partner loaded beside the driver: the bench's PARTNER, or a
    // resident predictor (a program of build/dos and its arguments, e.g.
    // "PELLUMAR /x"), whose share is reported beside the driver's.
    std::string partner = "PARTNER";
};

PathResult run_path(bool coprocessor, const Options& o);
std::vector<std::pair<std::string, uint32_t>> profile(const std::string& cmdlog_output);

// A foreground program on COM2 receives a steady stream (9600 bit/s
// unless told), the UART's FIFO off, while the driver tracks at /ui=18
// with the display on and both bands updated (the partner delivers once a
// second, and posts a base-frequency text as often as told).
struct FifoOptions {
    int cycles = 2667;
    int speed = 9600;       // bit/s of the stream (10 bits a character)
    int text_ticks = 0;     // a base-frequency text (19h) every that many ticks; 0: none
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
