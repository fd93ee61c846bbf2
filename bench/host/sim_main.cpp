/*
 * Runs a simulator's foreground loop: it reports the port, then sleeps and calls back in turn
 * until a signal handler sets the shared quit flag.
 */
#include "bench/host/sim_main.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace bench {

namespace {
// A handler may portably write this type; volatile makes the loop reread it.
volatile std::sig_atomic_t quit = 0;
void on_signal(int) { quit = 1; }
}  // namespace

int serve_until_signal(const char* name, bool listening, int port, int want_port,
                       const std::function<void(int)>& every_100ms)
{
    if (!listening) {
        std::fprintf(stderr, "%s: cannot listen on 127.0.0.1:%d\n", name, want_port);
        return 1;
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::printf("%d\n", port);
    // Without the flush, a port printed into a pipe would sit in the buffer.
    std::fflush(stdout);
    for (int n = 1; !quit; n++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (every_100ms) every_100ms(n);
    }
    return 0;
}

}  // namespace bench
