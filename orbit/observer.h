// The station on the turning Earth: TEME to Earth-fixed through sidereal
// time (UT1 taken as UTC, no polar motion), the station a geodetic point on
// WGS-84, look angles and the range rate with the Earth's rotation taken
// out of the velocity.
#pragma once
#include "orbit/time.h"

struct station { double lat_deg, lon_deg, alt_m; };   // geodetic, WGS-84
struct look { double az_deg, el_deg, range_km, rate_kms; }; // rate > 0 while receding
void observe(const station* s, jdate when, const double r_km[3], const double v_kms[3], look* out);
// range rate divided by c (299792.458 km/s): the value INT 64h function 03h carries
double rate_over_c(const look* l);
