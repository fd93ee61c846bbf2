// The pass planner: before the rise it decides how the rotor follows a
// pass, so that an end stop is met where it costs least.
//
// A pass is a list of samples of the satellite's sky direction. The rotor
// follows the stretch above the pointing elevation; it is turned to the
// stretch's first point a set time before the rise, follows, then parks.
// A plan maps the sky direction onto a rotor position through the
// unwrapped azimuth U (the azimuth counted on continuously from the rise,
// so that it passes 360 instead of jumping to 0): rotor azimuth = U + shift,
// clamped to the rotor's range. A shift of 1800 plus a whole number of
// turns points flipped (elevation 180 - e, the antennas over the top); a
// plan has two segments, split at one moment, each with its own shift.
//
// The candidates, each simulated with the rotor turning at the configured
// speed from where it stands, the least summed squared pointing error
// winning, each sample's error counted up to 30 degrees (further off the
// satellite is lost anyway), the first of equals in this order:
//   1. the whole pass with one shift, normal and (with the flip) flipped,
//      on each turn of the range that the pass reaches: a pass that fits
//      the range in one of them is followed without a turn. A pass that
//      does not fit is held at the end stop for the part beyond it: where
//      that part lies just after the rise, the rotor waits at the stop on
//      the far side, the turn done before the rise;
//   2. with the flip, the pass normal up to a moment and flipped from
//      there, or the other way round (an overhead pass taken over the top
//      with the azimuth held);
//   3. for a pass that fits no single shift, a full turn at one of the
//      split moments: the turn goes where the simulated error is least.
#pragma once
#include <stdint.h>

struct rot_sample {
    int32_t t;     // seconds, any origin, increasing
    int16_t az;    // sky azimuth, tenths of a degree 0..3599
    int16_t el;    // sky elevation, tenths -900..900
};

struct rot_config {
    uint8_t proto;      // ROT_GS232 or ROT_EASYCOMM
    uint8_t flip;       // 1: the elevation axis turns to 180 degrees
    int16_t range;      // azimuth range in tenths: 3600 or 4500 (overlap from the start)
    int16_t min_move;   // smallest move worth sending, tenths
    int16_t point_el;   // follow while the satellite is at least this high, tenths
    int16_t pre_s;      // seconds before the rise to turn to the rise point
    int16_t speed;      // how fast the rotor turns, tenths of a degree a second (both axes)
    uint8_t park;       // 1: turn to the parking position after the pass
    int16_t park_az, park_el;   // rotor position
};

struct rot_seg {
    int16_t shift;      // rotor azimuth = U + shift; 1800 + n*3600 is flipped
};

enum : uint8_t {
    ROT_PLAN_FIT = 0,      // one shift, the pass within the range
    ROT_PLAN_HELD = 1,     // one shift, part of the pass beyond an end stop
    ROT_PLAN_OVERTOP = 2,  // normal, then flipped (or the other way round)
    ROT_PLAN_TURN = 3,     // a full turn at split_t
};

struct rot_plan {
    int32_t pre_t, rise_t, set_t;  // turn to the rise point, follow from, until
    int32_t split_t;               // seg[1] from this moment on
    int16_t az0;                   // sky azimuth at rise_t: U starts there
    rot_seg seg[2];
    int16_t first_az, first_el;    // the rotor position at the rise
    uint8_t kind;
    uint32_t cost;                 // simulated summed squared error, (tenths / 4)^2
};

// The rotor position a plan gives for the unwrapped azimuth u and the
// elevation el at time t.
void rot_target(const rot_plan* p, const rot_config* c, int32_t t, int32_t u, int16_t el,
                int16_t* raz, int16_t* rel);
// The sky direction a rotor position points at.
void rot_sky(int16_t raz, int16_t rel, int16_t* az, int16_t* el);

// Where the planner reads the pass: sample i into *out. A program may keep
// its samples packed and unpack one at a time.
struct rot_source {
    void (*at)(const void* data, uint16_t i, rot_sample* out);
    const void* data;
};

// Planning in bounded steps, one candidate each, so that the predictor can
// plan between its deliveries.
struct rot_planner {
    const rot_config* cfg;
    rot_source src;
    int16_t first_s_el;            // the sky elevation at the rise
    uint16_t first, last;          // the stretch at or above point_el
    int32_t lo, hi;                // its unwrapped azimuth's extremes
    int16_t start_az, start_el;    // where the rotor stands
    uint16_t cand;                 // next candidate
    rot_plan best;
};

enum : uint16_t { ROT_SPLITS = 15 };

// Returns 0 when there is something to follow, 1 when no sample reaches
// the pointing elevation.
int rot_plan_begin(rot_planner* pl, const rot_config* c, const rot_sample* s, uint16_t n,
                   int16_t rotor_az, int16_t rotor_el);
// The same for samples read through src.
int rot_plan_begin_from(rot_planner* pl, const rot_config* c, rot_source src, uint16_t n,
                        int16_t rotor_az, int16_t rotor_el);
// Simulates the next candidate; returns 1 while candidates remain, 0 once
// pl->best is the plan.
int rot_plan_step(rot_planner* pl);
