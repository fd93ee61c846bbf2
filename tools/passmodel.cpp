#include "tools/passmodel.h"
#include <cmath>
#include <cstdio>
#include <cstring>

namespace passmodel {

static const double DEG = M_PI / 180.0;

static vec3 sub(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static double dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static double norm(vec3 a) { return std::sqrt(dot(a, a)); }

pass make_pass(const pass_params& p)
{
    pass ps{};
    ps.p = p;
    ps.orbit_r_km = EARTH_RADIUS_KM + p.alt_km;
    ps.omega = std::sqrt(MU_KM3_S2 / (ps.orbit_r_km * ps.orbit_r_km * ps.orbit_r_km));
    // Elevation e seen at central angle psi from the sub-satellite point:
    // tan e = (cos psi - Re/r) / sin psi, solved for psi.
    double e = p.max_el_deg * DEG;
    double k = EARTH_RADIUS_KM / ps.orbit_r_km;
    ps.psi0 = std::acos(k * std::cos(e)) - e;
    // The central angle gamma between station and satellite follows
    // cos gamma = cos theta cos psi0 (theta: orbit angle from TCA); the
    // horizon is where cos gamma = Re/r.
    ps.half_span_s = std::acos(k / std::cos(ps.psi0)) / ps.omega;
    return ps;
}

// The orbit lies in the x-y plane and the satellite crosses the x-z plane at
// TCA; the station sits in the x-z plane, psi0 off the orbit plane, so the
// closest approach is at orbit angle 0.
look look_at(const pass& ps, double t_s)
{
    look l{};
    double th = ps.omega * (t_s - ps.p.tca_s);
    double r = ps.orbit_r_km;
    double v = r * ps.omega;
    l.sat_pos = {r * std::cos(th), r * std::sin(th), 0.0};
    l.sat_vel = {-v * std::sin(th), v * std::cos(th), 0.0};
    l.station = {EARTH_RADIUS_KM * std::cos(ps.psi0), 0.0, EARTH_RADIUS_KM * std::sin(ps.psi0)};
    vec3 rel = sub(l.sat_pos, l.station);
    l.range_km = norm(rel);
    // The station does not move in this frame, so the range rate is the
    // satellite's velocity along the line of sight.
    l.range_rate_km_s = dot(rel, l.sat_vel) / l.range_km;
    double up = dot(rel, l.station) / EARTH_RADIUS_KM;
    l.elevation_deg = std::asin(up / l.range_km) / DEG;
    return l;
}

double rise_s(const pass& ps) { return ps.p.tca_s - ps.half_span_s; }
double set_s(const pass& ps) { return ps.p.tca_s + ps.half_span_s; }
double orbit_speed_km_s(const pass& ps) { return ps.orbit_r_km * ps.omega; }

double rr_over_c(const pass& ps, double t_s) { return look_at(ps, t_s).range_rate_km_s / C_KM_S; }

double true_freq_hz(const pass& ps, double base_hz, double t_s)
{
    return base_hz * (1.0 - rr_over_c(ps, t_s));
}

std::vector<double> schedule_values(const pass& ps, double t0_s, uint16_t period_ticks, uint16_t count)
{
    std::vector<double> v;
    v.reserve(count);
    for (uint32_t k = 0; k < count; ++k)
        v.push_back(rr_over_c(ps, tick_time(t0_s, (int64_t)k * period_ticks)));
    return v;
}

static void put16(FILE* f, uint16_t w)
{
    uint8_t b[2] = {(uint8_t)w, (uint8_t)(w >> 8)};
    fwrite(b, 1, 2, f);
}

bool write_schedule(const std::string& path, uint16_t period_ticks, const std::vector<double>& values)
{
    if (values.size() > 0xFFFF) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    put16(f, period_ticks);
    put16(f, (uint16_t)values.size());
    for (double d : values) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        uint8_t b[8];
        for (int i = 0; i < 8; ++i) b[i] = (uint8_t)(bits >> (8 * i));
        fwrite(b, 1, 8, f);
    }
    return std::fclose(f) == 0;
}

bool write_truth(const std::string& path, const pass& ps, double t0_s, int64_t nticks,
                 double f1_hz, double f2_hz)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "tick,t_from_tca_s,elevation_deg,range_rate_m_s,f1_true_hz,f2_true_hz\n");
    for (int64_t i = 0; i < nticks; ++i) {
        double t = tick_time(t0_s, i);
        look l = look_at(ps, t);
        double rr = l.range_rate_km_s / C_KM_S;
        std::fprintf(f, "%lld,%.4f,%.4f,%.3f,%.3f,%.3f\n", (long long)i, t - ps.p.tca_s,
                     l.elevation_deg, l.range_rate_km_s * 1000.0, f1_hz * (1.0 - rr), f2_hz * (1.0 - rr));
    }
    return std::fclose(f) == 0;
}

}  // namespace passmodel
