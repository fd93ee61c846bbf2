// The predictor's rotor output: after the range-rate work of a tick, the
// rotor's own bounded share. Between passes it looks ahead for the next
// rise; before it, it samples the pass from the model a few samples a
// tick, then plans it one candidate a tick (rotor/plan.h); during it, once
// a second, it computes the satellite's direction and takes one turn of the
// rotor's line (rotor/link.h). Nothing in it waits for the rotor.
//
// All of it lies in the optional part, kept resident only when a rotor
// port is given: the resident work calls pm_after_work only while the
// signature block's rotor port (pm_rotor_port) is not 0.
#pragma once
#include <stdint.h>
#include "rotor/options.h"

// After pm_work: the rotor's work, and the next tick it is due at brought
// into pm_wake.
void pm_after_work(uint32_t count);

extern rot_settings pm_rot;
// Starts the rotor output at the BIOS count `count`.
void pm_rotor_start(uint32_t count);
// One share of the rotor work; returns the count at which the next is due.
uint32_t pm_rotor_work(uint32_t count);

// Where the rotor work stands, for the tests and the bench.
enum : uint8_t { PR_WATCH = 0, PR_SAMPLE = 1, PR_PLAN = 2, PR_FOLLOW = 3, PR_FAULT = 4 };
struct pm_rotor_state {
    uint8_t phase;
    uint16_t n;          // samples taken of the coming pass
    uint8_t up;          // one of them at or above the pointing elevation
    int32_t next_p;      // the tick of the next sample
    uint32_t due;        // the count of the next share
    uint32_t last_count; // the count the work last saw
    uint16_t looks;      // shares since the last look ahead
    uint16_t passes;     // passes planned
};
extern pm_rotor_state pm_rs;
