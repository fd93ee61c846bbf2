// A satellite pass over a ground station, worked out from the geometry of a
// circular low Earth orbit: what the orbit predictor would deliver (the range
// rate) and what the transceiver should be tuned to (each band's true
// Doppler-corrected frequency), tick by tick.
//
// Assumptions (all stated here because the figures depend on them):
// - The Earth is a sphere of radius EARTH_RADIUS_KM and does not rotate:
//   the station is fixed in the Earth-centred frame in which the orbit is
//   fixed. Earth rotation would add up to 0.465 km/s (times the cosine of
//   the station's latitude) to the station's velocity, changing the range
//   rate by a few per cent and making the curve slightly lopsided; the
//   shape that the estimator has to follow stays the same.
// - The orbit is circular and Keplerian (point-mass Earth, no drag, no
//   oblateness), at the given altitude.
// - The station is on the surface (zero height) and sees down to 0 degrees
//   elevation (no terrain mask, no refraction).
// - Frequencies follow the first-order Doppler law the driver applies:
//   received = base * (1 - range_rate / c), range rate positive while the
//   satellite recedes. Relativistic terms (below 1e-9 of the frequency) are
//   left out.
// - Time is counted in PC timer ticks, TICKS_PER_S per second.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace passmodel {

constexpr double EARTH_RADIUS_KM = 6371.0;
constexpr double MU_KM3_S2 = 398600.4418;      // Earth's gravitational parameter
constexpr double C_KM_S = 299792.458;
constexpr double TICKS_PER_S = 18.2065;

struct vec3 {
    double x, y, z;
};

struct pass_params {
    double alt_km = 500.0;
    double max_el_deg = 60.0;
    double tca_s = 0.0;                        // time of closest approach
};

struct pass {
    pass_params p;
    double orbit_r_km;                         // orbit radius
    double omega;                              // orbital angular rate, rad/s
    double psi0;                               // central angle station-orbit plane at TCA
    double half_span_s;                        // TCA to horizon
};

// What the station sees of the satellite at one moment.
struct look {
    vec3 sat_pos, sat_vel;                     // Earth-centred frame, km and km/s
    vec3 station;                              // km
    double range_km;
    double range_rate_km_s;                    // positive while receding
    double elevation_deg;
};

pass make_pass(const pass_params& p);
look look_at(const pass& ps, double t_s);
double rise_s(const pass& ps);                 // the satellite crosses the horizon
double set_s(const pass& ps);
double orbit_speed_km_s(const pass& ps);

// Range rate divided by the speed of light, the value the predictor delivers.
double rr_over_c(const pass& ps, double t_s);
// The frequency a band should be tuned to at t.
double true_freq_hz(const pass& ps, double base_hz, double t_s);

// Time of tick i when tick 0 falls at t0_s.
inline double tick_time(double t0_s, int64_t i) { return t0_s + (double)i / TICKS_PER_S; }

// Delivery k of a schedule (one every period ticks, first at tick 0).
std::vector<double> schedule_values(const pass& ps, double t0_s, uint16_t period_ticks, uint16_t count);
// The partner's schedule file: uint16 period_ticks, uint16 count, then count
// raw IEEE 754 doubles, all little-endian. Returns false when it cannot write.
bool write_schedule(const std::string& path, uint16_t period_ticks, const std::vector<double>& values);
// Truth per tick as CSV: tick, time from TCA, elevation, range rate, the
// true frequency of each band.
bool write_truth(const std::string& path, const pass& ps, double t0_s, int64_t nticks,
                 double f1_hz, double f2_hz);

}  // namespace passmodel
