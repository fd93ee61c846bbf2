// PELLUMAR's start-up report.
#include "predictor/startup.h"
#include "orbit/time.h"
#include "platform/fmath.h"
#include "runtime/num.h"
#include "runtime/str.h"

// Turns split Julian dates, angles and numbers into text and strings them together into the
// start-up report. Each writer puts its characters at p and returns the new end, so the next call
// must continue from that pointer. Dates pass through civil_of, which rounds to a whole second
// before it splits the time.
civil civil_of(jdate j)
{
    double fday = fm_floor(j.frac * 86400.0 + 0.5);
    int32_t jdn = (int32_t)(j.day + 0.5);
    // Rounding can reach a full day: a frac of 0.999995 gives 86400, which becomes second 0 of the
    // next day.
    if (fday >= 86400.0) {
        fday -= 86400.0;
        ++jdn;
    }
    // Julian day number to the Gregorian calendar (Fliegel and Van Flandern).
    int32_t l = jdn + 68569;
    // The divisions must truncate, so each product comes before its division. Day number 2451545
    // gives n 68, i 99 and k 11, hence 2000-01-01.
    const int32_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const int32_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int32_t k = 80 * l / 2447;
    civil c;
    c.d = l - 2447 * k / 80;
    l = k / 11;
    c.mo = k + 2 - 12 * l;
    c.y = 100 * (n - 49) + i + l;
    const int32_t secs = (int32_t)fday;
    c.h = secs / 3600;
    c.mi = secs / 60 % 60;
    c.s = secs % 60;
    return c;
}

static char* put_str(char* p, const char* s) { return str_copy(p, s); }

static char* put_uint(char* p, uint32_t v, int width)
{
    char t[12];
    int n = utoa10(v, t);
    // The width is a minimum: 5 at width 2 becomes 05, a longer number is written whole.
    for (; n < width; --width) *p++ = '0';
    return str_copy(p, t);
}

char* put_fixed(char* p, double v, int decimals)
{
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    // Rounds once, before the split, so a carry reaches the whole part: 9.96 with one decimal
    // gives r 100, printed as 10.0.
    const double r = fm_floor(v * scale + 0.5);
    const uint32_t whole = (uint32_t)(r / scale);
    const uint32_t frac = (uint32_t)(r - (double)whole * scale);
    p = put_uint(p, whole, 1);
    if (decimals) {
        *p++ = '.';
        p = put_uint(p, frac, decimals);
    }
    return p;
}

char* put_time(char* p, jdate j)
{
    const civil c = civil_of(j);
    p = put_uint(p, (uint32_t)c.h, 2);
    *p++ = ':';
    p = put_uint(p, (uint32_t)c.mi, 2);
    *p++ = ':';
    return put_uint(p, (uint32_t)c.s, 2);
}

char* put_date_time(char* p, jdate j)
{
    const civil c = civil_of(j);
    p = put_uint(p, (uint32_t)c.y, 4);
    *p++ = '-';
    p = put_uint(p, (uint32_t)c.mo, 2);
    *p++ = '-';
    p = put_uint(p, (uint32_t)c.d, 2);
    *p++ = ' ';
    // The same j is rounded the same way again, so date and time roll over midnight together.
    return put_time(p, j);
}

static char* put_angle(char* p, double deg, char pos, char neg)
{
    p = put_fixed(p, deg < 0 ? -deg : deg, 4);
    *p++ = ' ';
    *p++ = deg < 0 ? neg : pos;
    return p;
}

void pm_report(char* buf, const tle* t, jdate now, const station* s, int found, const pass* next,
               double min_el)
{
    char* p = buf;
    p = put_str(p, "Satellite: ");
    if (t->name[0]) {
        p = put_str(p, t->name);
        p = put_str(p, ", ");
    }
    p = put_str(p, "catalogue number ");
    p = put_uint(p, t->catnum, 1);
    const jdate epoch = tle_epoch(t);
    const double age = minutes_between(epoch, now) / 1440.0;
    p = put_str(p, "\nElement set: epoch ");
    p = put_date_time(p, epoch);
    p = put_str(p, " UTC, ");
    p = put_fixed(p, age, 1);
    p = put_str(p, " days old\n");
    // Compares the unrounded age: 14.04 prints as 14.0 and still warns. An epoch after now gives a
    // negative age and no warning.
    if (age > OLD_DAYS) {
        p = put_str(p, "Warning: the element set is older than 14 days: its prediction drifts, load a newer one\n");
    }
    p = put_str(p, "Station: ");
    p = put_angle(p, s->lat_deg, 'N', 'S');
    p = put_str(p, ", ");
    p = put_angle(p, s->lon_deg, 'E', 'W');
    p = put_str(p, ", ");
    p = put_fixed(p, s->alt_m, 0);
    p = put_str(p, " m\n");
    // The pass is read only for PASS_FOUND; the other text spells out its 2 days apart from
    // PASS_HORIZON_DAYS.
    if (found == PASS_FOUND) {
        p = put_str(p, "Next pass: rise ");
        p = put_date_time(p, next->rise);
        // Two lines, each within the screen's 80 columns.
        p = put_str(p, " UTC,\n           culmination ");
        p = put_time(p, next->culm);
        p = put_str(p, " at ");
        p = put_fixed(p, next->max_el_deg, 1);
        p = put_str(p, " degrees, set ");
        p = put_time(p, next->set);
        p = put_str(p, "\n");
    } else {
        p = put_str(p, "Next pass: none above ");
        p = put_fixed(p, min_el, 1);
        p = put_str(p, " degrees within 2 days\n");
    }
}
