/*
 * Puts a pass on a day's clock and replays the orbit predictor over it in the host process.
 * clock_at turns pass time into a date, a time and a BIOS count, and pass_time leads from a count
 * back to pass time, both by way of the second of the day of closest approach. options and
 * element_set give the predictor's input as text, and deliveries feeds the same element set and
 * station to the pm_ functions. Those work on global state that deliveries sets up anew, so two
 * calls must not overlap.
 */
#include "tools/predpass.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "bench/dos/clock_ticks.h"
#include "orbit/time.h"
#include "predictor/platform/host/hook.h"
#include "predictor/startup.h"
#include "predictor/track.h"

namespace predpass {

namespace {

struct utc {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
};

bool parse_utc(const std::string& text, utc& u)
{
    return std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &u.y, &u.mo, &u.d, &u.h, &u.mi, &u.s) == 6;
}

// Skips the name up to the first comma, then reads latitude, longitude and altitude: "10.5 S 20 W,
// 100 m" after it gives -10.5, -20 and 100.
bool parse_station(const std::string& text, station& s)
{
    char ns = 0, ew = 0;
    const char* p = std::strchr(text.c_str(), ',');
    if (!p || std::sscanf(p + 1, " %lf %c %lf %c, %lf m", &s.lat_deg, &ns, &s.lon_deg, &ew, &s.alt_m) != 5)
        return false;
    if (ns == 'S') s.lat_deg = -s.lat_deg;
    if (ew == 'W') s.lon_deg = -s.lon_deg;
    return true;
}

double tca_of_day_s(const passmodel::pass& ps)
{
    utc u;
    parse_utc(ps.tca_utc, u);
    return (u.h * 60 + u.mi) * 60 + u.s;
}

}  // namespace

bool clock_at(const passmodel::pass& ps, double t_s, clock& c, std::string& error)
{
    utc u;
    if (!parse_utc(ps.tca_utc, u)) {
        error = "no time of closest approach in the pass table";
        return false;
    }
    const double sod = tca_of_day_s(ps) + t_s;
    // The date is copied from closest approach unchanged, so a time before or after that day has
    // no valid clock.
    if (sod < 0 || sod >= 86400.0) {
        error = "the stretch leaves the day of closest approach";
        return false;
    }
    // Whole tenths are split by integer division: 45296.78 s becomes 452967 tenths, or 12:34:56
    // and 7 tenths. The count is taken from the same tenths, so it matches the time set and not
    // the finer t_s.
    const uint32_t tenths = (uint32_t)std::floor(sod * 10.0);
    c.y = u.y;
    c.mo = u.mo;
    c.d = u.d;
    c.h = (int)(tenths / 36000);
    c.mi = (int)(tenths / 600 % 60);
    c.s = (int)(tenths / 10 % 60);
    c.tenths = (int)(tenths % 10);
    c.count = ticks_of_tenths(tenths);
    return true;
}

std::string setclock_args(const clock& c)
{
    char b[64];
    std::snprintf(b, sizeof b, "%d %d %d %d %d %d %d", c.y, c.mo, c.d, c.h, c.mi, c.s, c.tenths);
    return b;
}

std::string element_set(const passmodel::pass& ps)
{
    return ps.satellite + "\r\n" + ps.tle1 + "\r\n" + ps.tle2 + "\r\n";
}

std::string options(const passmodel::pass& ps, const std::string& file)
{
    station s{};
    parse_station(ps.station, s);
    char b[128];
    std::snprintf(b, sizeof b, "/tle=%s /lat=%.4f /lon=%.4f /alt=%.0f", file.c_str(), s.lat_deg, s.lon_deg,
                  s.alt_m);
    return b;
}

std::vector<double> deliveries(const passmodel::pass& ps, const clock& c, uint32_t first, size_t n)
{
    std::vector<double> out(n, NAN);
    const std::string text = element_set(ps);
    tle t;
    tle_error e;
    if (tle_find(text.data(), (uint32_t)text.size(), nullptr, &t, &e) != 0) return out;
    std::memset(&pm, 0, sizeof pm);
    if (sgp4_init(&pm.model, &t) != 0) return out;
    pm.epoch = tle_epoch(&t);
    parse_station(ps.station, pm.site);
    pm.min_el = 0.0;
    pm_period = 1;
    pm_live = nullptr;
    pm_date_new = 0;
    // Values depend on the tick alone (the samples lie on the day's grid),
    // so starting a few seconds before `first` gives what the DOS copy
    // delivered from there on.
    uint32_t count = first - 60;
    pm_start(c.y, c.mo, c.d, count, 0.0);
    // Nothing else in the loop changes count, so it relies on pm_hook_tick advancing it through
    // the pointer.
    while (count + 1 < first + n) {
        const pm_tick_result r = pm_hook_tick(&count);
        // With first = 1000, a value delivered at tick 999 lands in out[0]. Earlier ones come from
        // the lead-in and are dropped, and that test also keeps the unsigned subtraction from
        // wrapping.
        if (r.delivered && r.tick + 1 >= first && r.tick + 1 - first < n) out[r.tick + 1 - first] = r.rate;
    }
    return out;
}

// A count of 0 is midnight and DAY_TICKS / 2 is 43200 s; subtracting the second of closest
// approach gives pass time.
double pass_time(const passmodel::pass& ps, const clock&, uint32_t count)
{
    return (double)count / ((double)DAY_TICKS / 86400.0) - tca_of_day_s(ps);
}

}  // namespace predpass
