// Pass search. Far from the station the search leaps: the satellite cannot
// rise before the geocentric angle between it and the station has closed to
// what its highest orbit sees, at the fastest angular rate its orbit has
// (at perigee) plus the Earth's turning. Near the station it steps half a
// minute, then rise and set are bisected and the culmination found by a
// golden-section search.
#include "orbit/pass.h"
#include "orbit/wgs72.h"
#include "platform/fmath.h"

namespace {

using sgp4c::deg;
const double earth_min_km = 6356.75;        // the polar radius: the widest view of the horizon
const double earth_rotation_min = 7.292115e-5 * 60.0;
const double near_step = 0.5;               // minutes
const double time_tol = 1e-4;               // minutes (6 ms)

struct probe {
    const sgp4_model* m;
    jdate epoch;
    const station* s;
    double horizon;
    int status;              // the first model error met
};

// Elevation above the horizon at t minutes past the epoch (very low on an error).
double el_at(probe* p, double t, look* l, double* psi = nullptr)
{
    double r[3], v[3];
    int st = sgp4_at(p->m, t, r, v);
    if (st != SGP4_OK) {
        if (p->status == SGP4_OK) p->status = st;
        l->el_deg = -90.0;
        return -1e9;
    }
    observe(p->s, jd_add_minutes(p->epoch, t), r, v, l);
    if (psi) {
        // The angle at the Earth's centre between station and satellite.
        double el = l->el_deg * deg;
        *psi = fm_atan2(l->range_km * fm_cos(el), earth_min_km + l->range_km * fm_sin(el));
    }
    return l->el_deg - p->horizon;
}

// Minutes that surely pass before the satellite can come above the horizon.
double leap(const sgp4_model* m, double psi)
{
    double apogee = m->ao * (1.0 + m->ecco) * sgp4c::re;   // ao is in the model's Earth radii
    double c = earth_min_km / apogee;
    double visible = fm_atan2(fm_sqrt(1.0 - c * c), c);
    double e = m->ecco;
    double q = 1.0 - e * e;
    double rate = m->no * (1.0 + e) * (1.0 + e) / (q * fm_sqrt(q)) + earth_rotation_min;
    double gap = psi - visible - 2.0 * deg;
    return gap > 0.0 ? gap / rate : 0.0;
}

// The crossing in [a, b], up at one end and down at the other.
double crossing(probe* p, double a, double b)
{
    look l;
    bool up_a = el_at(p, a, &l) > 0.0;
    while (b - a > time_tol) {
        double mid = 0.5 * (a + b);
        if ((el_at(p, mid, &l) > 0.0) == up_a) a = mid;
        else b = mid;
    }
    return 0.5 * (a + b);
}

double culmination(probe* p, double a, double b)
{
    const double g = 0.6180339887498949;
    look l;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = el_at(p, c, &l), fd = el_at(p, d, &l);
    while (b - a > time_tol) {
        if (fc > fd) {
            b = d; d = c; fd = fc;
            c = b - g * (b - a);
            fc = el_at(p, c, &l);
        } else {
            a = c; c = d; fc = fd;
            d = a + g * (b - a);
            fd = el_at(p, d, &l);
        }
    }
    return 0.5 * (a + b);
}

}  // namespace

int pass_find(const sgp4_model* m, jdate epoch, const station* s, jdate from, double horizon_deg,
              double min_el_deg, double horizon_days, pass* out)
{
    probe p{m, epoch, s, horizon_deg, SGP4_OK};
    double t = minutes_between(epoch, from);
    double end = t + horizon_days * 1440.0;
    look l;
    double psi;
    double rise;
    // In a pass at `from`: its rise lies before (a near-Earth orbit sets
    // within its period).
    if (el_at(&p, t, &l) > 0.0) {
        double b = t;
        while (el_at(&p, b - near_step, &l) > 0.0 && t - b < 240.0) b -= near_step;
        rise = crossing(&p, b - near_step, b);
    } else {
        rise = end;
    }
    for (;;) {
        if (p.status != SGP4_OK) return 100 + p.status;
        if (rise >= end) {
            // Look for the next rise.
            double prev = t;
            bool found = false;
            while (t < end) {
                if (el_at(&p, t, &l, &psi) > 0.0) { found = true; break; }
                if (p.status != SGP4_OK) return 100 + p.status;
                double step = leap(m, psi);
                prev = t;
                t += step > near_step ? step : near_step;
            }
            if (!found) return 1;
            rise = t > prev ? crossing(&p, prev, t) : t;
        }
        double b = rise + time_tol;
        if (b < t) b = t;
        while (el_at(&p, b + near_step, &l) > 0.0 && b - rise < 240.0) b += near_step;
        double set = crossing(&p, b, b + near_step);
        double culm = culmination(&p, rise, set);
        if (p.status != SGP4_OK) return 100 + p.status;
        double max_el = el_at(&p, culm, &l) + horizon_deg;
        if (max_el >= min_el_deg) {
            out->rise = jd_add_minutes(epoch, rise);
            out->culm = jd_add_minutes(epoch, culm);
            out->set = jd_add_minutes(epoch, set);
            out->max_el_deg = max_el;
            el_at(&p, rise, &l);
            out->rise_az_deg = l.az_deg;
            el_at(&p, set, &l);
            out->set_az_deg = l.az_deg;
            return p.status == SGP4_OK ? 0 : 100 + p.status;
        }
        t = set + near_step;
        rise = end;
    }
}

int pass_next(const sgp4_model* m, jdate epoch, const station* s, jdate from,
              double min_el_deg, double horizon_days, pass* out)
{
    return pass_find(m, epoch, s, from, 0.0, min_el_deg, horizon_days, out);
}
