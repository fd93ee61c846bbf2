// accuracy: how closely the driver keeps the transceiver on frequency
// through whole passes, for a grid of update intervals (/ui) and partner
// delivery periods, against a driver that holds the last computed shift.
//
//   accuracy [--md FILE] [--png FILE] [--work DIR]
//
// Every figure comes from the driver's own core run on the host: the pass
// model gives the range rates the partner delivers and the true frequency
// at each tick; hostpass drives the work passes and reads the commands the
// transceiver receives.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tools/hostpass.h"
#include "tools/passmodel.h"

using namespace passmodel;

namespace {

const double ALT_KM = 500.0;
const double ELEVATIONS[] = {20.0, 45.0, 85.0};
const uint16_t INTERVALS[] = {18, 36, 91, 182, 400};
const uint16_t PERIODS[] = {18, 91, 364};
// The predictor runs long before the satellite rises: the measured stretch
// starts with the driver's estimator and cycle already under way.
const int64_t LEAD_TICKS = 1200;
const uint32_t BASE_HZ[2] = {145900000u, 435300000u};

struct row {
    double el;
    uint16_t interval, period;
    hostpass::accuracy band[2];
};

row one(const pass& ps, uint16_t interval, uint16_t period)
{
    double t0 = rise_s(ps) - LEAD_TICKS / TICKS_PER_S;
    int64_t nticks = LEAD_TICKS + (int64_t)std::ceil((set_s(ps) - rise_s(ps)) * TICKS_PER_S) + 1;
    uint32_t count = (uint32_t)(nticks / period + 2);
    auto values = schedule_values(ps, t0, period, (uint16_t)count);
    hostpass::settings s;
    s.interval = interval;
    hostpass::run r = hostpass::drive(s, values, period, 0, nticks);
    row out{ps.p.max_el_deg, interval, period, {}};
    // Driver tick k lies at t0 + (k - 1) / TICKS_PER_S; measure from the
    // first tick at or above the horizon to the last.
    int64_t from = (int64_t)std::ceil((rise_s(ps) - t0) * TICKS_PER_S) + 1;
    int64_t to = (int64_t)std::floor((set_s(ps) - t0) * TICKS_PER_S) + 1;
    for (uint8_t b = 0; b < 2; ++b) out.band[b] = hostpass::measure(r, ps, t0, b, BASE_HZ[b], from, to);
    return out;
}

std::string hz(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string secs(uint16_t ticks)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", ticks / TICKS_PER_S);
    return buf;
}

FILE* create(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) std::perror(path.c_str());
    return f;
}

double largest_shift(const pass& ps, double base)
{
    return std::fabs(true_freq_hz(ps, base, rise_s(ps)) - base);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string md = "docs/accuracy.md", png = "docs/accuracy.png", work = ".";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--md") md = argv[i + 1];
        else if (a == "--png") png = argv[i + 1];
        else if (a == "--work") work = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: accuracy [--md FILE] [--png FILE] [--work DIR]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: accuracy [--md FILE] [--png FILE] [--work DIR]\n");
        return 2;
    }

    std::vector<row> rows;
    for (double el : ELEVATIONS) {
        pass ps = make_pass({ALT_KM, el, 0.0});
        for (uint16_t ui : INTERVALS)
            for (uint16_t per : PERIODS) rows.push_back(one(ps, ui, per));
    }

    FILE* f = create(md);
    if (!f) return 1;
    std::fprintf(f,
        "# Tracking accuracy\n\n"
        "How far the frequency the transceiver holds lies from the true Doppler-corrected\n"
        "frequency, through whole passes (horizon to horizon), for the update interval `/ui`\n"
        "and the period at which the orbit predictor delivers the range rate.\n\n"
        "Written by `make report` (`tools/accuracy.cpp`); every figure comes from the driver's\n"
        "own tracking core run tick by tick on the host and the commands it wrote to the\n"
        "serial port.\n\n"
        "- Pass: circular orbit at %.0f km, spherical non-rotating Earth, station at sea level,\n"
        "  0 degree horizon (`tools/passmodel.h` states the assumptions).\n"
        "- Bands: band 1 %.3f MHz, band 2 %.3f MHz, both updated (`/ba=2`), default sign.\n"
        "- The predictor delivers from %.0f s before the satellite rises, so the driver's cycle\n"
        "  and estimator are under way when the measured stretch begins.\n"
        "- Error: the frequency the transceiver was last sent minus the true frequency at each\n"
        "  tick (18.2065 ticks per second). **max** is the largest magnitude, **rms** the root\n"
        "  mean square over the pass.\n"
        "- **hold**: the same sends, with the last computed shift held instead of\n"
        "  extrapolated, so the difference shows what the estimator buys.\n"
        "- A cycle takes `/ui` + 20 ticks: band 2 is sent at its start, band 1 20 ticks later.\n\n",
        ALT_KM, BASE_HZ[0] / 1e6, BASE_HZ[1] / 1e6, LEAD_TICKS / TICKS_PER_S);

    for (double el : ELEVATIONS) {
        pass ps = make_pass({ALT_KM, el, 0.0});
        std::fprintf(f,
            "## Maximum elevation %.0f degrees\n\n"
            "Pass of %.0f s; without correction the error would reach %s Hz (band 1) and %s Hz (band 2).\n\n"
            "| /ui | cycle | delivery every | band 1 max | band 1 rms | hold max | hold rms "
            "| band 2 max | band 2 rms | hold max | hold rms |\n"
            "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n",
            el, set_s(ps) - rise_s(ps), hz(largest_shift(ps, BASE_HZ[0])).c_str(),
            hz(largest_shift(ps, BASE_HZ[1])).c_str());
        for (const row& r : rows) {
            if (r.el != el) continue;
            std::fprintf(f, "| %u | %s | %u (%s) |", r.interval, secs((uint16_t)(r.interval + 20)).c_str(), r.period,
                         secs(r.period).c_str());
            for (const auto& a : r.band)
                std::fprintf(f, " %s | %s | %s | %s |", hz(a.max_abs_hz).c_str(), hz(a.rms_hz).c_str(),
                             hz(a.hold_max_abs_hz).c_str(), hz(a.hold_rms_hz).c_str());
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "Figures in Hz. The plot `accuracy.png` shows the largest error of each band over\n"
                    "the highest pass against `/ui`, for each delivery period, beside the hold baseline.\n\n");

    // Reading the tables, with the figures taken from them.
    double top_el = ELEVATIONS[sizeof ELEVATIONS / sizeof ELEVATIONS[0] - 1];
    pass top_ps = make_pass({ALT_KM, top_el, 0.0});
    double slope = 0;
    for (double t = -5; t <= 5; t += 0.05)
        slope = std::fmax(slope, std::fabs(true_freq_hz(top_ps, BASE_HZ[1], t + 0.05) - true_freq_hz(top_ps, BASE_HZ[1], t)) / 0.05);
    auto find = [&](double el, uint16_t ui, uint16_t per) -> const row& {
        for (const row& r : rows)
            if (r.el == el && r.interval == ui && r.period == per) return r;
        return rows.front();
    };
    const row& fast = find(top_el, INTERVALS[0], PERIODS[0]);
    const row& dflt = find(top_el, 400, PERIODS[0]);
    const row& rare = find(top_el, INTERVALS[0], PERIODS[2]);
    int worse = 0, worse_rms = 0;
    for (const row& r : rows)
        for (const auto& a : r.band) {
            worse += a.max_abs_hz > a.hold_max_abs_hz + 0.5;
            worse_rms += a.rms_hz > a.hold_rms_hz + 0.5;
        }
    std::string overshoot =
        (worse ? "in " + std::to_string(worse) + " of the " + std::to_string(2 * rows.size()) +
                     " band rows above the largest error is larger than the baseline's"
               : std::string("over these whole passes it never made the largest error worse than the\n"
                             "  baseline's")) +
        (worse_rms ? ", and in " + std::to_string(worse_rms) + " the rms error is." : ", nor the rms error.");
    uint16_t fm_ui = INTERVALS[0];
    for (uint16_t ui : INTERVALS) {
        bool ok = true;
        for (double el : ELEVATIONS) ok = ok && find(el, ui, PERIODS[0]).band[1].max_abs_hz < 2000.0;
        if (ok) fm_ui = ui;
    }
    std::fprintf(f,
        "## Reading the tables\n\n"
        "- The transceiver holds each frequency for a whole cycle, so the error is set by the\n"
        "  cycle length and by how old the range rate is. Near closest approach of the %.0f degree\n"
        "  pass band 2 moves by %.0f Hz per second: with the default `/ui=400` (a 23 s cycle) the\n"
        "  error reaches %s Hz on band 2 and %s Hz on band 1; with `/ui=%u` it stays within %s Hz\n"
        "  and %s Hz (delivery every second).\n"
        "- When the predictor delivers at least once per cycle, every computation sees a new\n"
        "  shift and the estimator has nothing to extrapolate: the driver and the hold baseline\n"
        "  agree. The estimator pays when deliveries are rarer than cycles: with a delivery every\n"
        "  %.0f s and `/ui=%u` the largest band 2 error is %s Hz instead of %s Hz.\n"
        "- The estimator's slope is measured between the computations that saw a change, not\n"
        "  between deliveries, so when the delivery period is no multiple of the cycle a single\n"
        "  extrapolation can overshoot; %s\n"
        "- For an FM satellite on 435 MHz, where a couple of kHz off tune are tolerable,\n"
        "  `/ui=%u` keeps band 2 within 2 kHz on every pass here (delivery every second); for SSB\n"
        "  or CW, where a few hundred hertz are audible, use `/ui=%u` to `/ui=%u` and let the\n"
        "  predictor deliver at least once a second.\n",
        top_el, slope, hz(dflt.band[1].max_abs_hz).c_str(), hz(dflt.band[0].max_abs_hz).c_str(), INTERVALS[0],
        hz(fast.band[1].max_abs_hz).c_str(), hz(fast.band[0].max_abs_hz).c_str(), PERIODS[2] / TICKS_PER_S,
        INTERVALS[0], hz(rare.band[1].max_abs_hz).c_str(), hz(rare.band[1].hold_max_abs_hz).c_str(),
        overshoot.c_str(), fm_ui, INTERVALS[0], INTERVALS[1]);
    std::fclose(f);

    // Plot: largest band 2 and band 1 error on the highest pass against /ui.
    std::string dat = work + "/accuracy.dat", gp = work + "/accuracy.gp";
    FILE* d = create(dat);
    if (!d) return 1;
    double top = ELEVATIONS[sizeof ELEVATIONS / sizeof ELEVATIONS[0] - 1];
    for (uint16_t per : PERIODS) {
        std::fprintf(d, "# delivery every %u ticks\n", per);
        for (const row& r : rows)
            if (r.el == top && r.period == per)
                std::fprintf(d, "%.2f %.1f %.1f %.1f %.1f\n", r.interval / TICKS_PER_S, r.band[1].max_abs_hz,
                             r.band[1].hold_max_abs_hz, r.band[0].max_abs_hz, r.band[0].hold_max_abs_hz);
        std::fprintf(d, "\n\n");
    }
    std::fclose(d);
    FILE* g = create(gp);
    if (!g) return 1;
    std::fprintf(g,
        "set terminal pngcairo size 1100,480 font ',10'\n"
        "set output '%s'\n"
        "set multiplot layout 1,2 title 'Largest tracking error, %.0f km pass, max elevation %.0f deg'\n"
        "set logscale xy\nset grid\nset key bottom right spacing 0.9\nset xrange [0.8:30]\n"
        "set xlabel 'update interval /ui (s)'\nset ylabel 'largest error (Hz)'\n"
        "set xtics (1,2,5,10,22)\n",
        png.c_str(), ALT_KM, top);
    const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c"};
    for (int panel = 0; panel < 2; ++panel) {
        int col = panel == 0 ? 2 : 4;
        std::fprintf(g, "set title 'band %d, %.1f MHz'\nplot ", panel == 0 ? 2 : 1, BASE_HZ[panel == 0 ? 1 : 0] / 1e6);
        for (size_t i = 0; i < sizeof PERIODS / sizeof PERIODS[0]; ++i)
            std::fprintf(g,
                "%s'%s' index %zu using 1:%d with linespoints lw 2 pt 7 lc rgb '%s' title 'driver, delivery %.0f s', "
                "'' index %zu using 1:%d with linespoints dt 2 pt 6 lc rgb '%s' title 'hold, delivery %.0f s'",
                i ? ", " : "", dat.c_str(), i, col, colours[i], PERIODS[i] / TICKS_PER_S, i, col + 1, colours[i],
                PERIODS[i] / TICKS_PER_S);
        std::fprintf(g, "\n");
    }
    std::fprintf(g, "unset multiplot\n");
    std::fclose(g);
    std::string cmd = "gnuplot '" + gp + "'";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "accuracy: gnuplot failed (%s)\n", gp.c_str());
        return 1;
    }
    std::printf("wrote %s and %s (%zu runs)\n", md.c_str(), png.c_str(), rows.size());
    return 0;
}
