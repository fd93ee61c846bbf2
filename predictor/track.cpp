// Resident work of the predictor, run with interrupts enabled after the
// timer's end-of-interrupt, never twice at once, inside the coprocessor
// save and restore. No DOS call: the time comes from the BIOS count alone.
#include "predictor/track.h"
#include "orbit/time.h"
#include "platform/part.h"

pm_state pm;
pm_table* volatile pm_live;
uint32_t pm_period = 1;
volatile uint32_t pm_wake, pm_seen, pm_adv;
volatile uint16_t pm_date_year;
volatile uint8_t pm_date_month, pm_date_day, pm_date_new;

// Moves of the count that are the clock running on (the work may have been
// busy through a few ticks); anything else is a clock set by hand.
enum : uint32_t { MAX_STEP = 8 };

static void set_day(int32_t y, int32_t mo, int32_t d)
{
    pm.day0_min = minutes_between(pm.epoch, jd_from_civil(y, mo, d, 0, 0, 0.0)) + pm.trim_min;
}

// Nothing prepared is valid any more: the hook finds no table, the next
// work looks at the window again at once.
static void drop(uint32_t count)
{
    pm_live = nullptr;
    pm.s_n = 0;
    pm.open = 0;
    pm.watch_at = count;
}

// Called by the installer alone.
TRANSIENT void pm_start(int32_t y, int32_t mo, int32_t d, uint32_t count, double offset_min)
{
    pm.trim_min = offset_min;
    set_day(y, mo, d);
    pm.last = count;
    pm_seen = count;
    pm_adv = 1;
    pm_wake = count;
    drop(count);
}

bool pm_look(int32_t p, look* l)
{
    const double t = pm.day0_min + (double)p / TICKS_PER_MIN;
    double r[3], v[3];
    ++pm.evals;
    const int st = sgp4_at(&pm.model, t, r, v);
    if (st) {
        pm.fault = (uint8_t)st;
        return false;
    }
    observe(&pm.site, jd_add_minutes(pm.epoch, t), r, v, l);
    return true;
}

bool pm_sample(int32_t p, double* rate, double* el_deg)
{
    look l;
    if (!pm_look(p, &l)) return false;
    *rate = rate_over_c(&l);
    *el_deg = l.el_deg;
    return true;
}

// Midnight (the count wrapped), a new time (it jumped) or a new date.
static void follow_clock(uint32_t count)
{
    const uint32_t adv = pm_adv;
    if (pm_date_new) {
        pm_date_new = 0;
        set_day(pm_date_year, pm_date_month, pm_date_day);
        drop(count);
    } else if (adv + DAY_TICKS <= MAX_STEP && count < MAX_STEP) {
        // The day begins again at count 0: every tick number moves back by
        // a day, the times they stand for stay.
        pm.day0_min += 1440.0;
        for (int i = 0; i < 3; ++i) pm.s_pos[i] -= (int32_t)DAY_TICKS;
        for (auto& t : pm.tab) t.tb -= DAY_TICKS;
        pm.watch_at -= DAY_TICKS;
    } else if (adv == 0 || adv > MAX_STEP) {
        drop(count);
    }
    pm.last = count;
}

static void add_sample(int32_t p, double v, double el)
{
    for (int i = 0; i < 2; ++i) {
        pm.s_pos[i] = pm.s_pos[i + 1];
        pm.s_val[i] = pm.s_val[i + 1];
        pm.s_el[i] = pm.s_el[i + 1];
    }
    pm.s_pos[2] = p;
    pm.s_val[2] = v;
    pm.s_el[2] = el;
    if (pm.s_n < 3) ++pm.s_n;
}

// The parabola through the three samples, at every tick from the first to
// the last, by forward differences (exact for a parabola, and a few
// instructions a tick); then the hook delivers from it.
static void fill()
{
    pm_table* t = &pm.tab[pm.which];
    const double a = pm.s_val[0], b = pm.s_val[1], c = pm.s_val[2];
    // v(s) = b + d1 s + d2 s^2 for s from -1 in steps of h.
    const double h = 1.0 / (double)SAMPLE_TICKS;
    const double d1 = (c - a) * 0.5, d2 = (a - 2.0 * b + c) * 0.5;
    const double dd = 2.0 * d2 * h * h;
    double v = a, dv = d1 * h + d2 * (h * h - 2.0 * h);
    for (uint32_t i = 0; i < TAB_N; ++i) {
        __builtin_memcpy(t->rate[i], &v, 8);
        v += dv;
        dv += dd;
    }
    t->tb = (uint32_t)pm.s_pos[0];
    t->tn = TAB_N;
    pm_live = t;
    pm.which ^= 1;
}

// Above the set elevation now or within LOOK_TICKS.
static bool in_window(int32_t p, double el_now)
{
    if (el_now >= pm.min_el) return true;
    double rate, el;
    if (!pm_sample(p + (int32_t)LOOK_TICKS, &rate, &el)) return false;
    return el >= pm.min_el;
}

// One new sample (three after a start) and the table through the newest
// three. False once the satellite has set below the elevation: the window
// closes and the live table, which reaches past the set, runs out.
static bool prepare(uint32_t need)
{
    const int32_t n = (int32_t)need;
    int todo = 1;
    int32_t p = pm.s_pos[2] + (int32_t)SAMPLE_TICKS;
    if (pm.s_n < 3 || n < pm.s_pos[0] || n >= pm.s_pos[2]) {
        // On the day's grid of samples: what is delivered at a tick then
        // depends on the tick alone, not on when the window opened.
        todo = 3;
        p = n - n % (int32_t)SAMPLE_TICKS;
        pm.s_n = 0;
    }
    for (; todo; --todo, p += (int32_t)SAMPLE_TICKS) {
        double rate, el;
        if (!pm_sample(p, &rate, &el)) return false;
        add_sample(p, rate, el);
    }
    // The table through a sample below the elevation is still delivered
    // while the one before was above: the satellite sets between them.
    if (pm.s_el[1] < pm.min_el && !in_window(pm.s_pos[2], pm.s_el[2])) {
        if (pm.fault) return false;
        pm.open = 0;
        pm.s_n = 0;
        return false;
    }
    fill();
    return true;
}

void pm_work(uint32_t count)
{
    follow_clock(count);
    // Half the count's range ahead: not due again.
    const uint32_t never = count + 0x7FFFFFFFu;
    if (pm.fault) {
        pm_live = nullptr;
        pm_wake = never;
        return;
    }
    // The next tick's hook delivers for the count it finds, this one.
    const uint32_t need = count;
    if (!pm.open) {
        if ((int32_t)(count - pm.watch_at) < 0) {
            pm_wake = pm.watch_at;
            return;
        }
        pm.watch_at = count + WATCH_TICKS;
        double rate, el;
        if (!pm_sample((int32_t)need, &rate, &el) || !in_window((int32_t)need, el)) {
            if (pm.fault) pm_live = nullptr;
            pm_wake = pm.fault ? never : pm.watch_at;
            return;
        }
        pm.open = 1;
        pm.s_n = 0;
    }
    if (pm.s_n == 3 && (int32_t)need >= pm.s_pos[0] && (int32_t)need < pm.s_pos[2] - (int32_t)LEAD_TICKS) {
        pm_wake = (uint32_t)(pm.s_pos[2] - (int32_t)LEAD_TICKS);
        return;
    }
    if (prepare(need)) {
        pm_wake = (uint32_t)(pm.s_pos[2] - (int32_t)LEAD_TICKS);
    } else if (pm.fault) {
        pm_live = nullptr;
        pm_wake = never;
    } else {
        pm.watch_at = count + WATCH_TICKS;
        pm_wake = pm.watch_at;
    }
}
