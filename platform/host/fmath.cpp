// The orbit core's floating-point primitives on the host: the C library's.
#include "platform/fmath.h"
#include <cmath>

double fm_sqrt(double x) { return std::sqrt(x); }
double fm_sin(double x) { return std::sin(x); }
double fm_cos(double x) { return std::cos(x); }
double fm_atan2(double y, double x) { return std::atan2(y, x); }
double fm_fmod(double x, double y) { return std::fmod(x, y); }
double fm_floor(double x) { return std::floor(x); }
double fm_pow(double x, double y) { return std::pow(x, y); }
double fm_fabs(double x) { return std::fabs(x); }
