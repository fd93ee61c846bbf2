/*
 * Reads the text table of one satellite pass into two per-tick columns, range rate and elevation,
 * and derives the other answers from them on demand. load comes first: it accepts only rows
 * numbered from 0 without a gap, so a row's index stands for its time. look_at and rr_over_c turn
 * a time into a fractional row through at, and the range rate over C_M_S feeds the two Doppler
 * formulas. schedule_values and write_truth sample the same lookups at tick_time steps. A loaded
 * pass is only read, and the functions share no other state.
 */
#include "tools/passmodel.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#ifndef SINTROVA_PASS_DIR
#define SINTROVA_PASS_DIR "passes"
#endif
#ifndef SINTROVA_PASS_CATALOGUE
#define SINTROVA_PASS_CATALOGUE "tools/orbits/passes.txt"
#endif

namespace passmodel {

std::vector<std::string> catalogue()
{
    std::vector<std::string> names;
    std::ifstream f(SINTROVA_PASS_CATALOGUE);
    std::string line;
    while (std::getline(f, line)) {
        line = line.substr(0, line.find('#'));
        size_t end = line.find(' ');
        // The name must start in the first column and a ".tle " with its trailing space must
        // follow, so blank lines, indented lines and lines that are all comment drop out here.
        if (end == 0 || end == std::string::npos || line.find(".tle ") == std::string::npos) continue;
        names.push_back(line.substr(0, end));
    }
    return names;
}

std::string table_path(const std::string& name)
{
    if (name.find('/') != std::string::npos) return name;
    return std::string(SINTROVA_PASS_DIR) + "/" + name + ".csv";
}

// strtod stops at the first character that does not fit, so text after the number is ignored; only
// a value that does not begin with a number fails.
static bool header_number(const std::string& value, double& out)
{
    char* end = nullptr;
    out = std::strtod(value.c_str(), &end);
    return end != value.c_str();
}

// Everything is gathered in a local pass and moved to `out` at the very end, so a failed load
// leaves the caller's pass as it was.
bool load(const std::string& name, pass& out, std::string& error)
{
    std::string path = table_path(name);
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot read";
        return false;
    }
    pass ps;
    double ticks = 0, band[2] = {0, 0};
    bool have[8] = {};
    // The eight numeric fields must stay first and in step with have[]: the index of an entry is
    // also its flag, and the check after the loop names a missing key by it. The text fields are
    // optional.
    struct field {
        const char* key;
        double* number;
        std::string* text;
    } fields[] = {
        {"rise_s", &ps.rise_s, nullptr},          {"culmination_s", &ps.culmination_s, nullptr},
        {"set_s", &ps.set_s, nullptr},            {"max_elevation_deg", &ps.max_el_deg, nullptr},
        {"t0_s", &ps.t0_s, nullptr},              {"ticks_per_s", &ticks, nullptr},
        {"band1_hz", &band[0], nullptr},          {"band2_hz", &band[1], nullptr},
        {"pass", nullptr, &ps.name},              {"satellite", nullptr, &ps.satellite},
        {"tle1", nullptr, &ps.tle1},              {"tle2", nullptr, &ps.tle2},
        {"tle_epoch", nullptr, &ps.tle_epoch},    {"station", nullptr, &ps.station},
        {"rise_utc", nullptr, &ps.rise_utc},      {"tca_utc", nullptr, &ps.tca_utc},
        {"set_utc", nullptr, &ps.set_utc},
    };
    std::string line;
    int64_t expect = 0;
    bool columns = false;
    while (std::getline(f, line)) {
        if (line.rfind("# ", 0) == 0) {
            size_t colon = line.find(": ");
            if (colon == std::string::npos) continue;
            std::string key = line.substr(2, colon - 2), value = line.substr(colon + 2);
            for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
                if (key != fields[i].key) continue;
                if (fields[i].text) *fields[i].text = value;
                else if (!header_number(value, *fields[i].number)) {
                    error = path + ": " + key + " is no number";
                    return false;
                } else if (i < 8) {
                    have[i] = true;
                }
            }
        } else if (!columns) {
            columns = line.rfind("tick,", 0) == 0;
        } else {
            long long tick;
            double t, el, rate;
            // at and tick_time compute a row's time from its index, so a skipped, repeated or
            // blank row would shift all later ones and is refused. Columns after the fourth are
            // ignored.
            if (std::sscanf(line.c_str(), "%lld,%lf,%lf,%lf", &tick, &t, &el, &rate) != 4 || tick != expect) {
                error = path + ": bad row " + std::to_string(expect);
                return false;
            }
            ps.el_deg.push_back(el);
            ps.rate_m_s.push_back(rate);
            ++expect;
        }
    }
    for (int i = 0; i < 8; ++i)
        if (!have[i]) {
            error = path + ": no " + fields[i].key;
            return false;
        }
    // Exact comparison works because the same decimal text converts to the same double as the
    // constant. A table with another rate would be read at wrong times, since lookups use
    // TICKS_PER_S.
    if (ticks != TICKS_PER_S) {
        error = path + ": made for another tick rate";
        return false;
    }
    if (ps.rate_m_s.size() < 2) {
        error = path + ": no rows";
        return false;
    }
    ps.band_hz[0] = (uint32_t)band[0];
    ps.band_hz[1] = (uint32_t)band[1];
    out = std::move(ps);
    return true;
}

pass load_or_die(const std::string& name)
{
    pass ps;
    std::string error;
    if (!load(name, ps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    return ps;
}

double first_s(const pass& ps) { return ps.t0_s; }
double last_s(const pass& ps) { return tick_time(ps.t0_s, (int64_t)ps.rate_m_s.size() - 1); }

double on_grid(const pass& ps, double t_s)
{
    // The millionth of a tick absorbs rounding: a time made by tick_time for row 5 may come back
    // as 4.9999999999, which floor alone would put on row 4. The result is not clamped to the
    // table.
    double i = std::floor((t_s - ps.t0_s) * TICKS_PER_S + 1e-6);
    return tick_time(ps.t0_s, (int64_t)i);
}

// Linear interpolation in a per-tick column; times outside the table take
// its first or last row, as the partner stays on its last value.
static double at(const pass& ps, const std::vector<double>& column, double t_s)
{
    double x = (t_s - ps.t0_s) * TICKS_PER_S;
    double i = std::round(x);
    size_t last = column.size() - 1;
    // A time within a millionth of a tick of a row gets the stored value itself, free of
    // interpolation rounding. The test for i <= 0 comes before the cast, as a negative double must
    // not be converted to size_t.
    if (std::fabs(x - i) < 1e-6) {
        if (i <= 0) return column.front();
        return (size_t)i >= last ? column.back() : column[(size_t)i];
    }
    if (x <= 0) return column.front();
    if (x >= (double)last) return column.back();
    // Here x lies strictly between 0 and last, so k + 1 is a valid row. For x = 3.25, k is 3 and w
    // is 0.25: three quarters of row 3 plus a quarter of row 4.
    size_t k = (size_t)x;
    double w = x - (double)k;
    return column[k] + w * (column[k + 1] - column[k]);
}

look look_at(const pass& ps, double t_s) { return {at(ps, ps.rate_m_s, t_s), at(ps, ps.el_deg, t_s)}; }

double rr_over_c(const pass& ps, double t_s) { return at(ps, ps.rate_m_s, t_s) / C_M_S; }

// The first-order law, received = sent * (1 - rr/c), solved for what is
// sent on the uplink; the driver's /it applies its first-order form,
// base * (1 + rr/c), under 0.1 Hz from it at the passes' range rates.
static double uplink_hz(double base_hz, double rr) { return base_hz / (1.0 - rr); }
static double downlink_hz(double base_hz, double rr) { return base_hz * (1.0 - rr); }

// Approaching at rr = -0.00002, a 145900000 Hz uplink is sent at about 145897082 Hz, while a
// 435300000 Hz downlink arrives at 435308706 Hz.
double true_freq_hz(const pass& ps, uint8_t band, double base_hz, double t_s)
{
    const double rr = rr_over_c(ps, t_s);
    return band == 0 ? uplink_hz(base_hz, rr) : downlink_hz(base_hz, rr);
}

// Takes the steepest step between neighbouring rows that are both at or above the horizon, or 0 if
// there are none. A step of 5 m/s in one tick at 435.3 MHz comes to about 132 Hz/s.
double largest_slope_hz_s(const pass& ps, double base_hz)
{
    double slope = 0;
    for (size_t i = 0; i + 1 < ps.rate_m_s.size(); ++i)
        if (ps.el_deg[i] >= 0 && ps.el_deg[i + 1] >= 0)
            slope = std::fmax(slope, std::fabs(ps.rate_m_s[i + 1] - ps.rate_m_s[i]) * TICKS_PER_S * base_hz / C_M_S);
    return slope;
}

std::vector<double> schedule_values(const pass& ps, double t0_s, uint16_t period_ticks, uint16_t count)
{
    std::vector<double> v;
    v.reserve(count);
    // The product is formed in 64 bits because 65534 * 65535 does not fit in 32 signed bits.
    // Deliveries past the table's end repeat its last value.
    for (uint32_t k = 0; k < count; ++k) v.push_back(rr_over_c(ps, tick_time(t0_s, (int64_t)k * period_ticks)));
    return v;
}

static void put16(FILE* f, uint16_t w)
{
    uint8_t b[2] = {(uint8_t)w, (uint8_t)(w >> 8)};
    fwrite(b, 1, 2, f);
}

bool write_schedule(const std::string& path, uint16_t period_ticks, const std::vector<double>& values)
{
    // The count field has 16 bits; checking before fopen means an oversized list leaves an
    // existing file alone.
    if (values.size() > 0xFFFF) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    put16(f, period_ticks);
    put16(f, (uint16_t)values.size());
    for (double d : values) {
        uint64_t bits;
        // Shifting the bit pattern out low byte first keeps the file the same on a host of either
        // byte order; 1.0 ends in the bytes F0 3F.
        std::memcpy(&bits, &d, 8);
        uint8_t b[8];
        for (int i = 0; i < 8; ++i) b[i] = (uint8_t)(bits >> (8 * i));
        fwrite(b, 1, 8, f);
    }
    return std::fclose(f) == 0;
}

bool write_truth(const std::string& path, const pass& ps, double t0_s, int64_t nticks, double f1_hz, double f2_hz)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "# pass: %s\n# satellite: %s\n# station: %s\n", ps.name.c_str(), ps.satellite.c_str(),
                 ps.station.c_str());
    std::fprintf(f, "tick,t_from_tca_s,elevation_deg,range_rate_m_s,f1_true_hz,f2_true_hz\n");
    for (int64_t i = 0; i < nticks; ++i) {
        double t = tick_time(t0_s, i);
        look l = look_at(ps, t);
        double rr = l.range_rate_m_s / C_M_S;
        // 17 significant digits bring the range rate back as the identical double; the other
        // columns are rounded.
        std::fprintf(f, "%lld,%.4f,%.4f,%.17g,%.3f,%.3f\n", (long long)i, t, l.elevation_deg, l.range_rate_m_s,
                     uplink_hz(f1_hz, rr), downlink_hz(f2_hz, rr));
    }
    return std::fclose(f) == 0;
}

}  // namespace passmodel
