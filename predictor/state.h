// The predictor's resident state: the element set's model, the station,
// the clock it keeps from the BIOS tick count, the samples of the model it
// interpolates between, and the two tables of prepared range rates that
// the timer hook delivers from.
#pragma once
#include <stdint.h>
#include "orbit/observer.h"
#include "orbit/sgp4.h"
#include "orbit/tle.h"

// BIOS ticks in a day (the count at 0040:006C wraps there) and per minute.
// The minute is the BIOS day's 1,440th (18.20648 ticks a second, within
// 3e-8 of the PIT's 1,193,180 Hz over 65,536), as DOS reads the time of day
// from the count: the time runs on across midnight without a step.
enum : uint32_t { DAY_TICKS = 0x1800B0 };
inline constexpr double TICKS_PER_MIN = (double)DAY_TICKS / 1440.0;

// Samples of the model are this many ticks apart (under a second); a table
// holds the ticks from the first of three samples to the last, from the
// parabola through them.
enum : uint32_t { SAMPLE_TICKS = 18, TAB_N = 2 * SAMPLE_TICKS };
// The next table is prepared once the live one has this many ticks left.
enum : uint32_t { LEAD_TICKS = 9 };
// Deliveries start when the satellite will reach the set elevation within
// LOOK_TICKS (three minutes); between passes that is checked every
// WATCH_TICKS (ten seconds).
enum : uint32_t { LOOK_TICKS = 3277, WATCH_TICKS = 182 };

// Prepared range rates (over c) for the ticks tb .. tb + tn - 1 of the BIOS
// count, extended past midnight; raw doubles. The timer hook reads tb at
// offset 0, tn at 4 and the rates from 8.
struct pm_table {
    uint32_t tb;
    uint32_t tn;
    uint8_t rate[TAB_N][8];
};
static_assert(sizeof(pm_table) == 8 + 8 * TAB_N, "layout the timer hook reads");

struct pm_state {
    sgp4_model model;
    jdate epoch;
    station site;
    double min_el;        // degrees: deliveries while the satellite is above it
    // Minutes from the epoch to the midnight, in UTC, that begins the DOS
    // clock's current day, with the clock's offset and trim applied; the
    // model's time at tick p of that day is day0_min + p / TICKS_PER_MIN.
    double day0_min;
    double trim_min;      // the offset and trim alone (kept for a new date)
    uint32_t last;        // the BIOS count at the last work
    // The last three samples: tick (extended count), range rate over c and
    // elevation (degrees).
    int32_t s_pos[3];
    double s_val[3];
    double s_el[3];
    uint8_t s_n;          // how many of them are valid (0 to 3)
    uint8_t open;         // within a pass's delivery window
    uint8_t fault;        // the model's error status: nothing is delivered any more
    uint8_t which;        // the table the next preparation writes (0 or 1)
    uint32_t watch_at;    // count at which the next window check is due
    uint32_t evals;       // model evaluations so far
    pm_table tab[2];
};

extern pm_state pm;

// Shared with the timer hook and the DOS-call hook (assembly). The hook
// delivers from *pm_live (0: nothing to deliver) at every tick whose
// count is a multiple of pm_period, unless a new date waits for the work.
extern "C" {
extern pm_table* volatile pm_live;
extern uint32_t pm_period;
// Work is due at the count pm_wake; the hook also calls it when the count
// did not move by one since it last looked (pm_seen; pm_adv is by how
// much it moved), or when a date was set.
extern volatile uint32_t pm_wake, pm_seen, pm_adv;
// A date set through DOS (function 2Bh): year, month, day, and the flag
// that a new one is there.
extern volatile uint16_t pm_date_year;
extern volatile uint8_t pm_date_month, pm_date_day, pm_date_new;
}
