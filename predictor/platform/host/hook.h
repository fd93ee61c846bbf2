// The timer hook of the DOS build (dos/entries.S) as the host runs it, for
// the tests and the bench's host runs: one tick delivers from the live
// table, counts as the BIOS does, and runs the work when it is due.
#pragma once
#include <stdint.h>

struct pm_tick_result {
    bool delivered;
    uint32_t tick;     // the count the value is for: the one found on entry
    double rate;       // range rate over c
};

// `count` is the BIOS count, advanced (and wrapped at midnight) by the
// call. The driver is taken to be there.
pm_tick_result pm_hook_tick(uint32_t* count);
