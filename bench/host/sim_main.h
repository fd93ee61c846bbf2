// What the simulators do as programs of their own once their options are
// read: say the port they listen on and serve until interrupted.
#pragma once
#include <functional>

namespace bench {

// Prints the port (or, when the simulator could not listen on want_port,
// says so on stderr and returns 1), then runs until SIGINT or SIGTERM,
// calling every_100ms with the count of 100 ms pauses so far; returns 0.
int serve_until_signal(const char* name, bool listening, int port, int want_port,
                       const std::function<void(int)>& every_100ms = {});

}  // namespace bench
