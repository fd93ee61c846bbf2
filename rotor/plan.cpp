/*
 * Chooses how the rotor follows a pass by simulating candidate plans and keeping the cheapest. A
 * plan adds a shift to the unwrapped sky azimuth, and may change to a second shift at split_t.
 * rot_plan_begin finds the pass among the samples and puts a starting plan in best; rot_plan_step
 * is then called until it returns 0, simulating at most one candidate a call. The planner holds
 * pointers to the configuration and the sample data, so both must stay in place until the last
 * step.
 */
#include "rotor/plan.h"
#include "rotor/angles.h"

static int32_t clamp32(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

static int is_flipped(int16_t shift)
{
    // Any odd number of half turns counts as flipped: 1800, -1800 and 5400 all reduce to 1800.
    return ang_norm(shift) == 1800;
}

void rot_target(const rot_plan* p, const rot_config* c, int32_t t, int32_t u, int16_t el,
                int16_t* raz, int16_t* rel)
{
    // A target outside the range is held at its end: u 3700 with shift 0 and range 3600 gives
    // 3600. Flipped, a sky elevation of 300 becomes 1500.
    int16_t shift = p->seg[t < p->split_t ? 0 : 1].shift;
    int32_t e = is_flipped(shift) ? 1800 - (int32_t)el : el;
    *raz = (int16_t)clamp32(u + shift, 0, c->range);
    *rel = (int16_t)clamp32(e, 0, c->flip ? 1800 : 900);
}

void rot_sky(int16_t raz, int16_t rel, int16_t* az, int16_t* el)
{
    // Past the zenith the rotor looks the other way: rotor 200 at elevation 1500 points at sky
    // azimuth 2000, elevation 300.
    if (rel > 900) {
        *az = ang_norm((int32_t)raz + 1800);
        *el = (int16_t)(1800 - rel);
    } else {
        *az = ang_norm(raz);
        *el = rel;
    }
}

// The shifts of the whole-pass candidates: normal then flipped, each on the
// turn that starts at 0, then one turn up, then one down.
static int16_t whole_shift(uint16_t w)
{
    static const int16_t turns[3] = {0, 3600, -3600};
    return (int16_t)((w / 3) * 1800 + turns[w % 3]);
}
// The six whole-pass plans come first, then the same six shifts again for each split point and
// split kind. rot_plan_step takes its index apart in this order.
enum : uint16_t { WHOLE = 6, SPLIT_KINDS = 3, CANDIDATES = WHOLE + WHOLE * ROT_SPLITS * SPLIT_KINDS };

static int16_t step_toward(int16_t pos, int16_t to, int32_t step)
{
    int32_t d = (int32_t)to - pos;
    if (d > step) return (int16_t)(pos + step);
    if (d < -step) return (int16_t)(pos - step);
    return to;
}

// Beyond 30 degrees off the satellite is lost whatever the error: the cost
// of a sample stops growing there, so that a plan is charged for the time
// it loses the satellite, not for how far it looks away meanwhile.
static const uint32_t LOST = (300 / 4) * (300 / 4);

static rot_sample at(const rot_planner* pl, uint16_t i)
{
    rot_sample x;
    pl->src.at(pl->src.data, i, &x);
    return x;
}

static uint32_t simulate(const rot_planner* pl, const rot_plan* p)
{
    const rot_config* c = pl->cfg;
    int16_t ra = pl->start_az, re = pl->start_el;
    // The turn possible before the rise: 60 tenths a second for 90 seconds is 5400 tenths.
    int32_t pre = (int32_t)c->speed * c->pre_s;
    ra = step_toward(ra, p->first_az, pre);
    re = step_toward(re, p->first_el, pre);
    int32_t u = p->az0;
    uint32_t cost = 0;
    rot_sample prev = {};
    for (uint16_t i = pl->first; i <= pl->last; i++) {
        const rot_sample x = at(pl, i);
        // At the first sample the rotor stands where the pre-positioning left it; it moves only
        // over the time between two samples.
        if (i > pl->first) {
            u += ang_diff(x.az, prev.az);
            int16_t ta, te;
            rot_target(p, c, x.t, u, x.el, &ta, &te);
            int32_t step = (int32_t)c->speed * (x.t - prev.t);
            ra = step_toward(ra, ta, step);
            re = step_toward(re, te, step);
        }
        int16_t az, el;
        rot_sky(ra, re, &az, &el);
        uint32_t e2 = ang_err2(az, el, x.az, x.el);
        // With at most 5625 a sample, even 65535 samples sum to under 369 million, so the cost
        // cannot wrap or reach the starting cost of best.
        cost += e2 < LOST ? e2 : LOST;
        prev = x;
    }
    return cost;
}

// The unwrapped azimuth at sample j.
static int32_t unwrapped_at(const rot_planner* pl, uint16_t j)
{
    int16_t last = at(pl, pl->first).az;
    int32_t u = last;
    for (uint16_t i = pl->first + 1; i <= j; i++) {
        const int16_t az = at(pl, i).az;
        u += ang_diff(az, last);
        last = az;
    }
    return u;
}

// Whether the whole pass, shifted, stays within the range.
static int fits(const rot_planner* pl, int16_t shift)
{
    // With lo 3500 and hi 3900, shift 0 fits a range of 4500 but not 3600, and shift -3600 fits
    // neither.
    return pl->lo + shift >= 0 && pl->hi + shift <= pl->cfg->range;
}

// Of the flipped counterparts of shift0, the one whose rotor azimuth at u
// lies nearest to shift0's: the over-the-top switch turns the least there.
static int16_t overtop_shift(const rot_planner* pl, int16_t shift0, int32_t u)
{
    static const int16_t offs[4] = {1800, -1800, 5400, -5400};
    int32_t here = clamp32(u + shift0, 0, pl->cfg->range);
    int16_t best = (int16_t)(shift0 + 1800);
    int32_t bestd = 0x7FFFFFFF;
    for (int k = 0; k < 4; k++) {
        int32_t sh = shift0 + offs[k];
        int32_t d = clamp32(u + sh, 0, pl->cfg->range) - here;
        if (d < 0) d = -d;
        // On a tie the earlier offset stays: at u 2000, shift0 0 and range 4500, both 1800 and
        // -1800 turn the rotor by 1800, and 1800 is kept.
        if (d < bestd) {
            bestd = d;
            best = (int16_t)sh;
        }
    }
    return best;
}

static void array_at(const void* data, uint16_t i, rot_sample* out)
{
    *out = static_cast<const rot_sample*>(data)[i];
}

int rot_plan_begin(rot_planner* pl, const rot_config* c, const rot_sample* s, uint16_t n,
                   int16_t rotor_az, int16_t rotor_el)
{
    return rot_plan_begin_from(pl, c, {array_at, s}, n, rotor_az, rotor_el);
}

int rot_plan_begin_from(rot_planner* pl, const rot_config* c, rot_source src, uint16_t n,
                        int16_t rotor_az, int16_t rotor_el)
{
    pl->cfg = c;
    pl->src = src;
    pl->start_az = rotor_az;
    pl->start_el = rotor_el;
    pl->cand = 0;
    // first equal to n means none found yet. Samples between first and last belong to the pass
    // even if they dip below point_el.
    uint16_t first = n, last = 0;
    for (uint16_t i = 0; i < n; i++)
        if (at(pl, i).el >= c->point_el) {
            if (first == n) first = i;
            last = i;
        }
    if (first == n) return 1;
    pl->first = first;
    pl->last = last;
    const rot_sample rise = at(pl, first);
    pl->first_s_el = rise.el;
    int32_t u = rise.az;
    int16_t prev = rise.az;
    // The extent is kept unwrapped: a pass from 3500 through north to 100 has lo 3500 and hi 3700.
    pl->lo = pl->hi = u;
    for (uint16_t i = first + 1; i <= last; i++) {
        const int16_t az = at(pl, i).az;
        u += ang_diff(az, prev);
        prev = az;
        if (u < pl->lo) pl->lo = u;
        if (u > pl->hi) pl->hi = u;
    }
    rot_plan* b = &pl->best;
    b->rise_t = rise.t;
    b->set_t = at(pl, last).t;
    b->pre_t = b->rise_t - c->pre_s;
    b->az0 = rise.az;
    b->cost = 0xFFFFFFFFu;
    // One past the set, so the whole pass uses seg[0].
    b->split_t = b->set_t + 1;
    b->seg[0].shift = b->seg[1].shift = 0;
    b->kind = ROT_PLAN_HELD;
    rot_target(b, c, b->rise_t, b->az0, rise.el, &b->first_az, &b->first_el);
    return 0;
}

int rot_plan_step(rot_planner* pl)
{
    const rot_config* c = pl->cfg;
    while (pl->cand < CANDIDATES) {
        uint16_t k = pl->cand++;
        // The copy carries over the pass times and az0; the shifts, split, kind, first point and
        // cost are set anew below.
        rot_plan p = pl->best;
        uint16_t w = k < WHOLE ? k : (uint16_t)((k - WHOLE) % WHOLE);
        int16_t shift0 = whole_shift(w);
        if (is_flipped(shift0) && !c->flip) continue;
        if (pl->hi + shift0 < 0 || pl->lo + shift0 > c->range) continue;   // never in range
        p.seg[0].shift = p.seg[1].shift = shift0;
        p.split_t = p.set_t + 1;
        if (k < WHOLE) {
            p.kind = fits(pl, shift0) ? ROT_PLAN_FIT : ROT_PLAN_HELD;
        } else {
            uint16_t rel = (uint16_t)((k - WHOLE) / WHOLE);
            uint16_t m = rel % ROT_SPLITS, kind = rel / ROT_SPLITS;
            // Spreads the split points evenly inside the pass, multiplying in 32 bits. In a short
            // pass j can fall on the first sample, which leaves nothing before the split, and the
            // candidate is skipped.
            uint16_t j = (uint16_t)(pl->first + (uint32_t)(m + 1) * (pl->last - pl->first) / (ROT_SPLITS + 1));
            if (j <= pl->first) continue;
            p.split_t = at(pl, j).t;
            if (kind == 0) {
                if (!c->flip) continue;
                p.seg[1].shift = overtop_shift(pl, shift0, unwrapped_at(pl, j));
                p.kind = ROT_PLAN_OVERTOP;
            } else {
                // a full turn only where no single shift keeps the pass in range
                if (fits(pl, shift0)) continue;
                p.seg[1].shift = (int16_t)(shift0 + (kind == 1 ? 3600 : -3600));
                p.kind = ROT_PLAN_TURN;
            }
        }
        // The first point depends on the shift and must be set before simulate, which turns the
        // rotor there first.
        rot_target(&p, c, p.rise_t, p.az0, pl->first_s_el, &p.first_az, &p.first_el);
        p.cost = simulate(pl, &p);
        // Only a lower cost replaces best, so on a tie the earlier candidate stays, and a
        // whole-pass plan wins over a split one.
        if (p.cost < pl->best.cost) pl->best = p;
        return pl->cand < CANDIDATES;
    }
    return 0;
}
