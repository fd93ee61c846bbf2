// The rotor on the bench: a model of an azimuth-elevation rotor with its
// controller, for GS-232 (B command set) or Easycomm II, and a TCP listener
// on the loopback interface that DOSBox's nullmodem port (or socat, for a
// pty) connects to.
//
// The model parses every command line strictly, turns both axes towards
// the last position commanded at a set speed (the azimuth within its range,
// never through the end stop), answers the position queries, and logs
// every line with the time it ended and whether it was well formed.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "bench/host/process.h"

namespace bench {

enum class RotProto { gs232, easycomm };

struct RotLine {
    double t;              // model seconds when its line end arrived
    std::string text;      // without the line end
    bool ok;               // every command on it well formed and in range
    double az, el;         // the position commanded after it (degrees)
};

// The rotor alone, no I/O: fed bytes at model times, it returns the
// controller's answers.
struct RotModel {
    RotProto proto = RotProto::gs232;
    double speed = 6.0;          // degrees a second, each axis
    double range = 450.0;        // azimuth from the start, degrees
    double max_el = 180.0;
    double az = 0, el = 0;       // where the antennas point now (rotor position)
    double to_az = 0, to_el = 0; // where they are turning to
    double t = 0;                // model time of az/el
    std::string pending;
    std::vector<RotLine> log;

    // Turns the axes on to model time `at` (never backwards).
    void advance(double at);
    // Feeds bytes received at model time `at`; returns the answer bytes.
    std::string feed(const std::string& bytes, double at);
    // One line without its end; returns the answer.
    std::string execute(const std::string& line);
    int malformed() const;
};

struct RotSimOptions {
    RotProto proto = RotProto::gs232;
    double speed = 6.0;
    double range = 450.0;
    double time_scale = 1.0;     // model seconds per wall second (a faster PC timer)
    double start_az = 0, start_el = 0;
    bool silent = false;         // parses and turns, never answers
    std::string log_path;        // also write "t ok text" lines here
    int port = 0;                // 0: any free port
};

class RotSim {
public:
    explicit RotSim(const RotSimOptions& opt = {});
    RotSim(const RotSim&) = delete;
    RotSim& operator=(const RotSim&) = delete;

    int port() const { return line_.port; }
    bool listening() const { return line_.fd >= 0; }
    void stop() { line_.halt(); }
    // Model seconds since the simulator started.
    double now() const;
    std::vector<RotLine> lines() const;
    // The rotor position at model time `at` (at or after the last byte).
    void position(double at, double* az, double* el);

private:
    void run();
    RotSimOptions opt_;
    RotModel model_;
    mutable std::mutex mu_;
    ServedListener line_;   // last: its thread ends before the rest goes
};

// The angle in degrees between two sky directions.
double sky_angle(double az1, double el1, double az2, double el2);
// The sky direction of a rotor position (elevations past 90 point over the top).
void rotor_sky(double raz, double rel, double* az, double* el);

}  // namespace bench
