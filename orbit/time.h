// Julian dates split into a whole day and a fraction: one double of about
// 2.45 million days resolves only some 40 microseconds.
#pragma once
#include <stdint.h>
#include "orbit/tle.h"

struct jdate { double day; double frac; };       // day = ...x.5 (midnight), frac in [0,1)
jdate jd_from_civil(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, double s);
jdate tle_epoch(const tle* t);
// `when` moved by `minutes` (negative for earlier), normalised.
jdate jd_add_minutes(jdate when, double minutes);
double minutes_between(jdate from, jdate to);    // to - from, in minutes
double gmst_rad(jdate ut1);                      // IAU 1982 sidereal time, radians
