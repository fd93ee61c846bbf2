// The model's constants (WGS-72, as the element sets are fitted), shared by
// its initialisation and its propagation.
#pragma once
#include "platform/fmath.h"

namespace sgp4c {
// WGS-72.
constexpr double mu = 398600.8;                  // km^3/s^2
constexpr double re = 6378.135;                  // km
constexpr double j2 = 0.001082616;
constexpr double j3 = -0.00000253881;
constexpr double j4 = -0.00000165597;
constexpr double j3oj2 = j3 / j2;

constexpr double two_pi = 6.283185307179586;
constexpr double deg = 0.017453292519943295;
constexpr double x2o3 = 2.0 / 3.0;

// Earth radii per minute of the canonical unit (sqrt(mu/re^3) in 1/min).
inline double xke() { return 60.0 / fm_sqrt(re * re * re / mu); }

}  // namespace sgp4c
