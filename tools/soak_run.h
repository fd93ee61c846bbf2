// The soak on the station bench: hours of tracking in DOSBox with the PC
// timer sped up, a range rate delivered at every tick, a foreground program
// doing DOS file work all the while, and reconfiguring starts between its
// runs; the transceiver simulator checks every command it receives.
//
// The batch file, after the installation, repeats one round:
//   SINTROVA /f1=.. /f2=.. /up /ba=n    updating off, new base frequencies
//   FILEWORK (a short stretch)          nothing but forced updates may go out
//   SINTROVA /up                        updating on again
//   FILEWORK (the rest of the round)    every cycle sends the bands of /ba=n
// (without the off stretch: SINTROVA /f1=.. /f2=.. /ba=n, then FILEWORK).
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "bench/host/trxsim.h"
#include "tools/soak_check.h"

namespace soak {

struct options {
    double sim_minutes = 360;          // simulated time of tracking
    double round_minutes = 5;          // simulated time between reconfiguring starts
    double off_share = 0.1;            // part of a round with updating off (0: never off)
    uint16_t speedup = 32;             // PIT 65536 / speedup once the driver is installed
    uint16_t interval = 36;            // /ui
    uint32_t speed = 9600;             // /sp
    uint16_t fast = 0;                 // /ft (0: the update cycle)
    std::vector<int16_t> bands = {2, 1, 2, 0};   // /ba of successive rounds
    std::string cycles = "fixed 10000";          // DOSBox's budget
    std::string work_dir;              // logs are copied here when set
    int timeout_s = 0;                 // 0: from the length of the run
};

struct outcome {
    std::string problem;               // why the bench could not run, else empty
    std::string folder;                // the DOSBox scenario folder (removed when copied)
    std::string install_command;
    double wall_s = 0;                 // DOSBox's run, wall time
    uint32_t driver_ticks = 0;         // tcount of the resident driver at the end
    double tick_rate = 0;              // nominal ticks per second with the PIT sped up

    command_counts cmds;
    size_t tracked[2] = {0, 0};        // frequencies of the tracking loop, per band
    bool both_bands = false;           // every round updates both bands (/ba=2)
    update_counts updates;             // not counted with fast tracking
    std::vector<window> windows;       // every FILEWORK run, planned or seen
    size_t windows_finished = 0;
    uint64_t file_rounds = 0, file_bytes = 0, file_errors = 0, file_mismatches = 0;
    std::vector<std::string> file_messages;   // FILEWORK's error lines

    size_t starts = 0;                 // reconfiguring starts run
    size_t base_reports = 0;           // "Base frequency n is now" lines
    size_t not_responding = 0;         // "Sintrova not responding" texts
    size_t rejected = 0;               // "Error in parameter" lines
    size_t failed_starts = 0;          // ended with a status other than 0

    size_t overruns = 0;
    std::vector<std::string> overrun_text;

    bool passed() const
    {
        return problem.empty() && cmds.malformed == 0 && cmds.off_band == 0 && cmds.unbanded == 0 &&
               file_errors == 0 && file_mismatches == 0 && windows_finished == windows.size() && overruns == 0 &&
               failed_starts == 0 && shared();
    }
    // With both bands updated all the while, neither gets less than a third
    // of what the line carried.
    bool shared() const
    {
        size_t all = tracked[0] + tracked[1];
        return !both_bands || (3 * tracked[0] >= all && 3 * tracked[1] >= all);
    }
};

// Base frequencies of successive rounds (round 0 is the installation).
uint32_t base_of(int band, size_t round);
std::string install_command(const options& o);

outcome run(const options& o);

}  // namespace soak
