// Outside programs a scenario starts beside DOSBox (a third-party peer such
// as Hamlib's rig emulator): started with their output in a log file, and
// ended by their own process id when the scenario is over.
#pragma once
#include <cstdint>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace bench {

// Ends the program when it goes out of scope, so a failed check cannot
// leave it running.
struct Child {
    pid_t pid = -1;
    std::string log;
    Child() = default;
    Child(Child&& o) noexcept : pid(o.pid), log(std::move(o.log)) { o.pid = -1; }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();
};

// Starts argv[0] (looked up on PATH) with argv; stdout and stderr to `log`.
Child spawn(const std::vector<std::string>& argv, const std::string& log);
// SIGTERM, then SIGKILL after `grace_ms`; reaps it. Safe on a child that
// has already ended or never started.
void stop(Child& c, int grace_ms = 500);
bool running(const Child& c);
// Runs a program to its end with a hard timeout; returns its standard
// output ("" on failure or timeout).
std::string run_output(const std::vector<std::string>& argv, int timeout_ms = 5000);
// A loopback port nobody listens on at the moment of asking.
int free_port();
// A socket listening on 127.0.0.1:port (0: a free one), with the port it
// took in *bound; -1 when none could be opened.
int listen_loopback(int port, int* bound);
// The monotonic clock in nanoseconds, for the simulators' timestamps.
int64_t steady_ns();
// A loopback listener served by a thread of its own: the line of a
// simulator on the bench. The thread's loop runs until `stop` is set.
struct ServedListener {
    int fd = -1;
    int port = 0;
    int64_t start_ns = 0;   // when it started: the origin of the log's times
    std::atomic<bool> stop{false};
    std::thread thread;
    // Listens on 127.0.0.1:port (0: a free one) and starts serve on the
    // thread; false when no socket could be opened.
    bool start(int want_port, std::function<void()> serve);
    // Stops the thread and closes the socket; safe to call twice.
    void halt();
    int64_t elapsed_ns() const { return steady_ns() - start_ns; }
    ~ServedListener() { halt(); }
};
// What a simulator does with the peers that dial its line.
struct PeerHandler {
    // Whether a peer that dialled is taken; one refused is hung up on at
    // once. Empty: every peer is taken.
    std::function<bool()> admit;
    // A segment the peer sent; returns the answer to write back, and sets
    // *hang_up to close the line once the answer is written.
    std::function<std::string(const char* data, size_t n, bool* hang_up)> bytes;
};
// The loop of a served listener's thread: one peer at a time (with
// TCP_NODELAY, so that answers leave as the model gives them), until the
// listener is halted; a peer that hangs up leaves the line to the next.
void serve_peers(ServedListener& line, const PeerHandler& peer);
// Waits until something accepts on 127.0.0.1:port.
bool wait_listening(int port, int timeout_ms = 3000);

}  // namespace bench
