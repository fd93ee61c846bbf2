// The transceiver on the bench: a TCP listener on the loopback interface
// that DOSBox's nullmodem serial port connects to, and a model of the rig
// that reads the ";"-terminated command stream the driver writes.
//
// The model keeps, per band (selected by DC0;/DC1;), the operating mode
// (MDn;), the VFO function (FNn;) and the frequencies of VFO A and B
// (FA/FB with 11 digits). It answers the link test "IF;" with the 38-byte
// status answer of a TS-2000-style rig and a query without arguments
// ("FA;") with the current value. Every command is logged with the time
// it was completed, in milliseconds since the simulator started.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "bench/host/process.h"

namespace bench {

// How the simulated rig behaves on the line.
enum class TrxMode {
    normal,   // answers the link test with 38 bytes
    silent,   // never answers anything
    long_answer,  // answers the link test with more than 38 bytes
};

struct TrxBand {
    int mode = 0;         // last MDn digit, 0 = never set
    int fn = 0;           // last FNn digit
    uint64_t fa = 0;      // VFO A, Hz
    uint64_t fb = 0;      // VFO B, Hz
};

struct TrxCommand {
    int64_t ms;           // when its ";" arrived, ms since start
    int64_t start_ms;     // when its first byte arrived
    std::string text;     // the command with its ";", stray fill bytes removed
    bool known;           // the table knew it and its argument was well formed
    bool exact;           // as the line carried it, one of the driver's own
                          // texts (trx_driver_text)
};

// The rig model alone, no I/O: fed bytes, it returns what the rig answers.
struct TrxModel {
    int band = 0;                   // selected by DC
    TrxBand bands[2];
    TrxMode mode = TrxMode::normal;
    std::string pending;            // bytes of a command not yet ended by ";"
    int64_t pending_start = 0;      // arrival of its first byte
    std::vector<TrxCommand> log;

    // Feeds received bytes at time `ms`; returns the rig's answer bytes.
    std::string feed(const std::string& bytes, int64_t ms);
    // Executes one complete command (with its ";"); returns the answer.
    std::string execute(const std::string& cmd, int64_t ms);
};

// Whether a command, as the line carried it, is one of the texts the driver
// sends, byte for byte: "DC0;" "DC1;", "MDn;" for the modes that have a
// command (1, 2, 3, 4, 7), "FN0;" "FN1;", "IF;", or "FA"/"FB" with eleven
// digits and ";" for a frequency other than 0. Fill bytes before it, a cut
// command, two run together, a query or a zero frequency are not.
bool trx_driver_text(const std::string& raw);

// The 38-byte answer to "IF;" for the model's current state.
std::string trx_if_answer(const TrxModel& m);

struct TrxSimOptions {
    TrxMode mode = TrxMode::normal;
    int drop_after = -1;            // close the line after N commands, -1 never
    std::string log_path;           // also append "ms text" lines here
    int port = 0;                   // 0: any free port
};

// The listener and its thread. Start it before DOSBox; stop (or destroy) it
// after DOSBox has ended.
class TrxSim {
public:
    explicit TrxSim(const TrxSimOptions& opt = {});
    TrxSim(const TrxSim&) = delete;
    TrxSim& operator=(const TrxSim&) = delete;

    int port() const { return line_.port; }
    bool listening() const { return line_.fd >= 0; }
    void stop() { line_.halt(); }

    // Copies taken under the lock; safe while the thread runs.
    std::vector<TrxCommand> commands() const;
    std::string received() const;     // every byte received, in order
    TrxBand band(int b) const;
    int selected_band() const;
    int connections() const { return connections_; }
    bool dropped() const { return dropped_; }
    // The clock of the log's timestamps: ms since the simulator started.
    int64_t now_ms() const;

private:
    void run();

    TrxSimOptions opt_;
    TrxModel model_;
    std::string received_;
    mutable std::mutex mu_;
    std::atomic<int> connections_{0};
    std::atomic<bool> dropped_{false};
    ServedListener line_;   // last: its thread ends before the rest goes
};

// The commands of a log as one string, e.g. "IF;DC0;MD4;".
std::string trx_joined(const std::vector<TrxCommand>& cmds);

}  // namespace bench
