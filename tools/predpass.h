// A catalogue pass with the orbit predictor on the bench: the DOS clock set
// to a moment of the pass, PELLUMAR's element set and station, and what it
// delivers at each BIOS tick, from the host build of the same code.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/passmodel.h"

namespace predpass {

// The DOS clock as SETCLOCK sets it, and the BIOS count that gives.
struct clock {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, tenths = 0;
    uint32_t count = 0;
};

// The clock at pass time t_s (seconds from closest approach), in UTC.
bool clock_at(const passmodel::pass& ps, double t_s, clock& out, std::string& error);
// SETCLOCK's arguments.
std::string setclock_args(const clock& c);
// The element-set file (name line and the two lines).
std::string element_set(const passmodel::pass& ps);
// PELLUMAR's command line for the pass's station and `file`.
std::string options(const passmodel::pass& ps, const std::string& file);
// What PELLUMAR delivers in the ticks whose BIOS count, once counted, is
// first .. first + n - 1 of the clock's day (NAN where it delivers
// nothing): the value of the count before, as the hook finds it.
std::vector<double> deliveries(const passmodel::pass& ps, const clock& c, uint32_t first, size_t n);
// Pass time (seconds from closest approach) of a BIOS count of the clock's day.
double pass_time(const passmodel::pass& ps, const clock& c, uint32_t count);

}  // namespace predpass
