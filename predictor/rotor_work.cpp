#include "predictor/rotor_work.h"
#include "predictor/state.h"
#include "predictor/track.h"
#include "rotor/angles.h"
#include "rotor/link.h"
#include "platform/part.h"

rot_settings pm_rot;
pm_rotor_state pm_rs;

// Planning samples 10 seconds apart, up to 33 minutes of a pass.
enum : uint16_t { SAMPLES = 200, SAMPLE_STEP = 182, SAMPLES_A_SHARE = 4, LOOK_EVERY = 10, QUERY_EVERY = 10 };
// More than this between two shares is a clock set forward (a minute).
enum : uint32_t { JUMP_TICKS = 1092 };
static rot_planner planner;
static rot_link line;

static constexpr double TICKS_PER_SEC = TICKS_PER_MIN / 60.0;

static int32_t secs(int32_t p) { return (int32_t)((double)p / TICKS_PER_SEC); }
// The first tick of second s + 1.
static uint32_t next_second(int32_t p)
{
    int32_t s = secs(p) + 1;
    int32_t q = (int32_t)((double)s * TICKS_PER_SEC);
    while (secs(q) < s) ++q;
    return (uint32_t)(q > p ? q : p + 1);
}

// The samples packed in three bytes each, the planner reading them through
// sample_at: the azimuth (0..3599) in the low 12 bits, the elevation plus
// 900 (0..1800) in the next 11, and in the top bit how much sample i's
// second lies short of the first's plus 10 i. Samples are SAMPLE_STEP
// ticks apart, so sample i lies 182 i / 18.2065 s (i times 9.9964) after
// the first: in whole seconds of the clock 10 i or 10 i - 1, up to the
// last sample (the assertion), whatever the first's fraction of a second.
static_assert((double)SAMPLE_STEP / TICKS_PER_SEC < 10.0 &&
                  (SAMPLES - 1) * (10.0 - (double)SAMPLE_STEP / TICKS_PER_SEC) < 0.99,
              "sample i lies 10 i or 10 i - 1 seconds after the first");
// The samples serve the sampling and the planning, the follower the pass
// planned from them: the two never live at once, so they share the room.
static union {
    uint8_t samples[SAMPLES * 3 + 1];   // one more: a sample is read as four bytes
    rot_follow follow;
} room;
static uint8_t* const samples = room.samples;
static rot_follow& follow = room.follow;
static int32_t first_t;   // the second of sample 0

static void put_sample(uint16_t i, int32_t t, int16_t az, int16_t el)
{
    if (i == 0) first_t = t;
    const uint32_t v = (uint32_t)az | (uint32_t)(el + 900) << 12 | (uint32_t)(first_t + 10 * i - t) << 23;
    uint8_t* b = samples + 3 * i;
    b[0] = (uint8_t)v;
    b[1] = (uint8_t)(v >> 8);
    b[2] = (uint8_t)(v >> 16);
}

static void sample_at(const void*, uint16_t i, rot_sample* out)
{
    uint32_t v;
    __builtin_memcpy(&v, samples + 3 * i, 4);
    v &= 0xFFFFFF;
    out->az = (int16_t)(v & 0xFFF);
    out->el = (int16_t)((v >> 12 & 0x7FF) - 900);
    out->t = first_t + 10 * i - (int32_t)(v >> 23);
}

// The satellite's sky direction at tick p, tenths of a degree.
static bool direction(int32_t p, int16_t* az, int16_t* el)
{
    look l;
    if (!pm_look(p, &l)) return false;
    *az = ang_norm((int32_t)(l.az_deg * 10.0 + 0.5));
    *el = (int16_t)(l.el_deg * 10.0 + (l.el_deg < 0 ? -0.5 : 0.5));
    return true;
}

// Called by the installer alone.
TRANSIENT void pm_rotor_start(uint32_t count)
{
    pm_rs.phase = PR_WATCH;
    pm_rs.looks = LOOK_EVERY;   // look at once
    pm_rs.due = count;
    pm_rs.last_count = count;
    pm_rs.passes = 0;
    rot_link_start(&line, pm_rot.com.port, QUERY_EVERY);
}

// Between passes: the line's turn (queries, answers) and now and then a
// look ahead: the satellite up now, or by the time the rotor must turn to
// the rise point with two minutes to plan in.
static void watch(int32_t p, int32_t t)
{
    rot_link_work(&line, nullptr, &pm_rot.cfg, t, 0, 0);
    if (++pm_rs.looks < LOOK_EVERY) return;
    pm_rs.looks = 0;
    const rot_config& c = pm_rot.cfg;
    int16_t az, el, az2, el2;
    const int32_t ahead = p + (int32_t)((c.pre_s + 120) * TICKS_PER_SEC);
    if (!direction(p, &az, &el) || !direction(ahead, &az2, &el2)) {
        pm_rs.phase = PR_FAULT;
        return;
    }
    if (el < c.point_el && el2 < c.point_el) return;
    pm_rs.phase = PR_SAMPLE;
    pm_rs.n = 0;
    pm_rs.up = 0;
    pm_rs.next_p = p;
}

static void sample()
{
    const rot_config& c = pm_rot.cfg;
    int16_t az, el;   // of the last sample taken
    for (uint16_t k = 0; k < SAMPLES_A_SHARE; ++k) {
        if (!direction(pm_rs.next_p, &az, &el)) {
            pm_rs.phase = PR_FAULT;
            return;
        }
        put_sample(pm_rs.n, secs(pm_rs.next_p), az, el);
        pm_rs.next_p += SAMPLE_STEP;
        ++pm_rs.n;
        if (el >= c.point_el) pm_rs.up = 1;
        const bool set = pm_rs.up && el < c.point_el;
        if (set || pm_rs.n == SAMPLES) break;
    }
    if (pm_rs.n < SAMPLES && !(pm_rs.up && el < c.point_el)) return;
    // The plan starts from where the rotor said it stands, else from its
    // parking position (or its start).
    az = c.park ? c.park_az : 0;
    el = c.park ? c.park_el : 0;
    if (line.seen) {
        az = line.seen_az;
        el = line.seen_el;
    }
    pm_rs.phase = rot_plan_begin_from(&planner, &c, {sample_at, nullptr}, pm_rs.n, az, el) ? PR_WATCH : PR_PLAN;
}

void pm_after_work(uint32_t count)
{
    const uint32_t due = pm_rotor_work(count);
    if ((int32_t)(due - pm_wake) < 0) pm_wake = due;
}

uint32_t pm_rotor_work(uint32_t count)
{
    // The clock moved back (midnight, or set by hand) or far on: what was
    // planned is over; look again at once, and plan from where the pass is.
    const int32_t moved = (int32_t)(count - pm_rs.last_count);
    pm_rs.last_count = count;
    if (moved < 0 || moved > (int32_t)JUMP_TICKS) {
        if (pm_rs.phase != PR_FAULT) pm_rs.phase = PR_WATCH;
        pm_rs.looks = LOOK_EVERY;
        pm_rs.due = count;
    }
    if ((int32_t)(count - pm_rs.due) < 0) return pm_rs.due;
    const int32_t p = (int32_t)count;
    const int32_t t = secs(p);
    switch (pm_rs.phase) {
    case PR_WATCH:
        watch(p, t);
        break;
    case PR_SAMPLE:
        sample();
        break;
    case PR_PLAN:
        if (!rot_plan_step(&planner)) {
            rot_follow_start(&follow, &planner.best);
            pm_rs.phase = PR_FOLLOW;
            ++pm_rs.passes;
        }
        break;
    case PR_FOLLOW: {
        int16_t az, el;
        if (!direction(p, &az, &el)) {
            pm_rs.phase = PR_FAULT;
            break;
        }
        rot_link_work(&line, &follow, &pm_rot.cfg, t, az, el);
        if (follow.phase == ROT_DONE) {
            pm_rs.phase = PR_WATCH;
            pm_rs.looks = 0;   // the pass just set: look again in a while
        }
        break;
    }
    default:   // the model failed: the rotor stays where it is
        pm_rs.due = count + 0x7FFFFFFFu;
        return pm_rs.due;
    }
    // Sampling and planning go on at the next tick, the rest once a second.
    pm_rs.due = pm_rs.phase == PR_SAMPLE || pm_rs.phase == PR_PLAN ? count + 1 : next_second(p);
    return pm_rs.due;
}
