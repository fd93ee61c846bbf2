// Runs DOSBox headless on a scenario folder: writes the config with the
// given AUTOEXEC lines, mounts the folder as C:, and waits with a hard
// timeout. Everything a scenario produces lands in that folder.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct DosboxRun {
    std::string folder;                   // mounted as C:, created if missing
    std::vector<std::string> autoexec;    // lines after "mount c" and "c:"
    std::vector<std::string> config;      // extra lines, e.g. "[serial]", "serial1=..."
    std::string machine = "svga_s3";
    std::string cycles = "max";           // e.g. "fixed 30000"
    std::string cputype = "auto";         // "pentium_slow" has the cycle counter (RDTSC)
    int timeout_s = 60;
    // An X display (":12") to show DOSBox's window on, so that keys can be
    // pressed into it (xkeys.h); empty: no window at all.
    std::string display;
};

struct DosboxResult {
    bool timed_out = false;
    int exit_code = -1;
    std::string log;                      // DOSBox's own output
};

DosboxResult run_dosbox(const DosboxRun& run);

// The [serial] line that makes COM`com` the TCP client of a host listener
// on the loopback `port`, bytes passed as they are.
std::string nullmodem_line(int com, int port);

// A fresh folder under the system temp directory, unique to this process.
std::string make_scenario_dir(const std::string& name);
// Copy a host file into the scenario folder under an 8.3 name.
void put_file(const std::string& folder, const std::string& src, const std::string& dosname);
void write_text(const std::string& path, const std::string& text);
// Copies what a scenario left in its folder to `dir` (created if missing),
// the programs (*.COM) left out. Nothing when `dir` is empty.
void copy_results(const std::string& folder, const std::string& dir);
std::string read_text(const std::string& path);

// Where the build put the DOS programs (set by CMake for the tests).
std::string dos_bin_dir();

}  // namespace bench
