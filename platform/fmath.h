// The floating-point primitives of the orbit core: <cmath> on the host, the
// 387's own instructions on DOS, so that the core needs no C library.
#pragma once

double fm_sqrt(double x);
double fm_sin(double x);
double fm_cos(double x);
double fm_atan2(double y, double x);
double fm_fmod(double x, double y);   // x - n*y, n = x/y truncated; the sign of x
double fm_floor(double x);
double fm_pow(double x, double y);    // x > 0
double fm_fabs(double x);
