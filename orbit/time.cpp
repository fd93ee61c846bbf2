// Split Julian dates and Greenwich mean sidereal time.
#include "orbit/time.h"
#include "platform/fmath.h"
#include "platform/part.h"

static const double two_pi = 6.283185307179586;

static jdate normal(double day, double frac)
{
    double whole = fm_floor(frac);
    jdate j;
    j.day = day + whole;
    j.frac = frac - whole;
    return j;
}

// The day count is exact in 32-bit integers (valid 1901..2099, which holds
// every element-set epoch of 1957..2056); the time of day goes to the fraction.
jdate jd_from_civil(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, double s)
{
    int32_t days = 367 * y - (7 * (y + (mo + 9) / 12)) / 4 + (275 * mo) / 9 + d;
    return normal((double)days + 1721013.5, ((double)(h * 60 + mi) + s / 60.0) / 1440.0);
}

// Only a program's start-up turns an element set's epoch into a date.
TRANSIENT jdate tle_epoch(const tle* t)
{
    jdate jan1 = jd_from_civil(t->epoch_year, 1, 1, 0, 0, 0.0);
    double whole = fm_floor(t->epoch_day);
    return normal(jan1.day + whole - 1.0, t->epoch_day - whole);
}

jdate jd_add_minutes(jdate when, double minutes)
{
    return normal(when.day, when.frac + minutes / 1440.0);
}

double minutes_between(jdate from, jdate to)
{
    return ((to.day - from.day) + (to.frac - from.frac)) * 1440.0;
}

// IAU 1982: GMST in seconds = 67310.54841 + (876600 h + 8640184.812866 s) T
// + 0.093104 T^2 - 6.2e-6 T^3, T in Julian centuries of UT1 from J2000.
// The 876600-hour term is a whole number of days times 86400 s: only the
// fraction of the days since J2000 is kept of it, from the split date.
double gmst_rad(jdate ut1)
{
    double whole = ut1.day - 2451545.0;           // an exact half
    double days = whole + ut1.frac;
    double t = days / 36525.0;
    double dayfrac = fm_fmod(whole, 1.0) + ut1.frac;
    double sec = 67310.54841 + 86400.0 * dayfrac
                 + t * (8640184.812866 + t * (0.093104 - t * 6.2e-6));
    sec = fm_fmod(sec, 86400.0);
    if (sec < 0.0) sec += 86400.0;
    return sec * (two_pi / 86400.0);
}
