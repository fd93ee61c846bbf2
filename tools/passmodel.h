// A real satellite pass over the station, tick by tick: what the orbit
// predictor would deliver (the range rate) and what the transceiver should
// be tuned to (each band's true Doppler-corrected frequency).
//
// The passes come from two-line element sets propagated with SGP4:
// tools/sgp4pass.py finds each pass of the catalogue (tools/orbits/passes.txt)
// forward from its element set's epoch and writes its truth, one row per
// tick, to a table that the build puts in PASS_DIR (the model's assumptions
// are stated there). This side reads a table and answers from it: at a
// table tick with the propagator's own value, between ticks by linear
// interpolation (off by under 1 mm/s, a millihertz, within a tick). The
// demo and the report start their stretches on table ticks, so they see
// the propagator's values.
//
// Times are seconds from closest approach (the range rate's zero); time
// runs in PC timer ticks, TICKS_PER_S per second.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace passmodel {

constexpr double C_M_S = 299792458.0;
constexpr double TICKS_PER_S = 18.2065;

struct pass {
    std::string name;                          // catalogue name, e.g. "iss-high"
    std::string satellite, tle1, tle2, tle_epoch, station;
    std::string rise_utc, tca_utc, set_utc;
    uint32_t band_hz[2] = {0, 0};              // the satellite's uplink (band 1) and downlink
    double rise_s = 0, culmination_s = 0, set_s = 0;
    double max_el_deg = 0;
    double t0_s = 0;                           // time of the table's first tick
    std::vector<double> rate_m_s;              // range rate per tick, positive receding
    std::vector<double> el_deg;                // elevation per tick
};

// What the station sees of the satellite at one moment.
struct look {
    double range_rate_m_s;
    double elevation_deg;
};

// The names of the catalogue's passes, in its order.
std::vector<std::string> catalogue();
// The table of a catalogue pass: PASS_DIR/NAME.csv, or NAME itself when it
// names a file (it contains a '/').
std::string table_path(const std::string& name);
// Reads a pass table; false with a reason in `error` when it cannot.
bool load(const std::string& name, pass& out, std::string& error);
// The catalogue pass, or the process ends with the reason (the tools'
// tables are made by the build, so a missing one is a broken build).
pass load_or_die(const std::string& name);

look look_at(const pass& ps, double t_s);
inline double rise_s(const pass& ps) { return ps.rise_s; }
inline double set_s(const pass& ps) { return ps.set_s; }
// The stretch the table covers.
double first_s(const pass& ps);
double last_s(const pass& ps);
// The table tick at or before t: stretches that start there see the
// propagator's own values at every tick.
double on_grid(const pass& ps, double t_s);

// Range rate divided by the speed of light, the value the predictor delivers.
double rr_over_c(const pass& ps, double t_s);
// The frequency a band should be tuned to at t. Band 1 (index 0) is the
// station's uplink, tuned with the driver's transmit correction (/it): its
// truth is what to transmit for the satellite to receive base_hz,
// base / (1 - rr/c). Band 2 (index 1) is the downlink: what the station
// receives of base_hz sent by the satellite, base * (1 - rr/c).
double true_freq_hz(const pass& ps, uint8_t band, double base_hz, double t_s);
// The largest rate of change of a band's true frequency above the horizon, Hz/s.
double largest_slope_hz_s(const pass& ps, double base_hz);

// Time of tick i when tick 0 falls at t0_s.
inline double tick_time(double t0_s, int64_t i) { return t0_s + (double)i / TICKS_PER_S; }

// Delivery k of a schedule (one every period ticks, first at tick 0).
std::vector<double> schedule_values(const pass& ps, double t0_s, uint16_t period_ticks, uint16_t count);
// The partner's schedule file: uint16 period_ticks, uint16 count, then count
// raw IEEE 754 doubles, all little-endian. Returns false when it cannot write.
bool write_schedule(const std::string& path, uint16_t period_ticks, const std::vector<double>& values);
// Truth per tick as CSV: tick, time from TCA, elevation, range rate, the
// true frequency of each band (the table's columns, band 1 transmitted).
bool write_truth(const std::string& path, const pass& ps, double t0_s, int64_t nticks,
                 double f1_hz, double f2_hz);

}  // namespace passmodel
