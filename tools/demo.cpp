// demo: one satellite pass on the station bench, and what the transceiver
// made of it.
//
//   demo [--out DIR] [--pass NAME] [--ui TICKS] [--ft TICKS] [--sp BITS]
//        [--speedup N] [--from S] [--to S] [--partner [--period TICKS]]
//
// NAME is a pass of tools/orbits/passes.txt (default iss-high) or the path
// of a table that tools/sgp4pass.py wrote. The station loads the orbit
// predictor PELLUMAR.COM with the pass's element set, the DOS clock set two
// minutes before the stretch; with --partner the bench's PARTNER.COM
// replays the pass table instead, a range rate every --period ticks.
//
// Prints the timeline of what the transceiver was told against the true
// frequency, the largest and the typical error per band, the status block
// as the screen showed it at the end, and the cross-check against the host
// run of the same pass; writes DIR/pass.png (gnuplot) and DIR/timeline.txt.
// Exit status 0 when the bench ran and both runs agree, 1 when they do not,
// 2 when the bench could not run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tools/demo_run.h"

using namespace passmodel;

namespace {

// The pointers refer to elements of the vector passed to cycles(), so that vector must outlive the
// rows and must not grow or be reordered while they are in use. A null pointer marks a band that
// got no command in this cycle.
struct cycle_row {
    int64_t tick = 0;
    const demo::told* b[2] = {nullptr, nullptr};
};

// One row per update cycle: band 2 opens it, band 1 follows 20 ticks later.
std::vector<cycle_row> cycles(const std::vector<demo::told>& told)
{
    std::vector<cycle_row> rows;
    for (const auto& x : told) {
        // x.band counts from 0, so 1 here is the band printed as band 2, which opens a row
        // whenever it appears. Band 0 joins the open row unless its place is taken: the order 1,
        // 0, 1, 0 gives two rows, and 0, 0 also gives two, so no command overwrites another.
        if (x.band == 1 || rows.empty() || rows.back().b[x.band]) {
            rows.push_back({});
            rows.back().tick = x.tick;
        }
        rows.back().b[x.band] = &x;
    }
    return rows;
}

std::string cell(const demo::told* x)
{
    char buf[64];
    if (!x) return "                                 ";
    // The cast makes the subtraction run in floating point, so a frequency below the true one
    // prints as a negative error.
    std::snprintf(buf, sizeof buf, "%10u %12.1f %+7.0f", x->hz, x->truth_hz, (double)x->hz - x->truth_hz);
    return buf;
}

void print_row(FILE* f, const demo::outcome& r, const cycle_row& c)
{
    // The driver's tick 1 falls on t_first, hence the tick less one; run() computes truth_hz with
    // the same shift, so elevation and true frequency in a row belong to the same moment.
    double t = tick_time(r.t_first, c.tick - 1);
    std::fprintf(f, "%8.1f %5.1f  %s   %s\n", t, look_at(r.ps, t).elevation_deg, cell(c.b[0]).c_str(),
                 cell(c.b[1]).c_str());
}

void header(FILE* f)
{
    std::fprintf(f, "  t(TCA)  elev  band 1: told       true      error   band 2: told       true      error\n");
}

int usage()
{
    std::fprintf(stderr, "usage: demo [--out DIR] [--pass NAME] [--ui TICKS] [--ft TICKS] [--sp BITS]\n"
                         "            [--speedup N] [--from S] [--to S] [--partner [--period TICKS]]\n");
    // The same status as for a bench that could not run, so a mistyped option is not taken for a
    // failed cross-check, which gives 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    demo::options o;
    o.predictor = true;
    std::string out = "build/demo";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The one option without a value; it has to be handled before the code below takes the
        // next argument as one.
        if (a == "--partner") {
            o.predictor = false;
            continue;
        }
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        // Converted for every option but used only by the numeric ones. Text that is no number
        // becomes 0, which the check after the loop rejects for --ui, --period and --speedup; for
        // --ft and --sp, 0 leaves the switch off the driver's command line.
        double d = std::atof(v.c_str());
        if (a == "--out") out = v;
        else if (a == "--pass") o.pass = v;
        else if (a == "--ui") o.interval = (uint16_t)d;
        else if (a == "--ft") o.ft = (uint16_t)d;
        else if (a == "--period") o.period = (uint16_t)d;
        else if (a == "--sp") o.speed = (uint32_t)d;
        else if (a == "--speedup") o.speedup = (uint16_t)d;
        else if (a == "--from") o.from_s = d;
        else if (a == "--to") o.to_s = d;
        else return usage();
    }
    // Only divisors of 65536 pass, which are the powers of two: 8 leaves no remainder, 3 leaves 1.
    // The timer's full period of 65536 counts then splits into a whole number of faster ticks.
    if (o.interval < 1 || o.period < 1 || o.speedup < 1 || (65536 % o.speedup) != 0) return usage();
    o.work_dir = out;

    pass ps = load_or_die(o.pass);
    // Fills in the pass's own frequencies where none are set, because the summary below prints
    // them before run() starts. run() does the same again, which changes nothing once they are
    // nonzero.
    o = demo::with_bands(o, ps);
    // NaN stands for an option not given, since 0 and negative times are valid: they count from
    // closest approach. run() uses the same defaults but also moves the start onto a tick of the
    // pass table, so it may begin slightly off the value printed here.
    double from = std::isnan(o.from_s) ? rise_s(ps) - 10.0 : o.from_s;
    double to = std::isnan(o.to_s) ? set_s(ps) + 1.0 : o.to_s;
    std::printf("Sintrova demo: one satellite pass on the station bench\n\n");
    std::printf("  pass     %s (%s), SGP4 from the element set of %s\n"
                "           over %s\n"
                "           rise %s, maximum elevation %.1f deg, %.0f s above the horizon;\n"
                "           run from %+.0f s to %+.0f s around closest approach (%s)\n",
                ps.satellite.c_str(), ps.name.c_str(), ps.tle_epoch.c_str(), ps.station.c_str(),
                ps.rise_utc.c_str(), ps.max_el_deg, set_s(ps) - rise_s(ps), from, to, ps.tca_utc.c_str());
    std::printf("  bands    band 1 %.3f MHz (uplink, /it: true is what to transmit for the satellite to\n"
                "           receive it), band 2 %.3f MHz (downlink: true is what the station receives)\n",
                o.f1_hz / 1e6, o.f2_hz / 1e6);
    if (o.predictor)
        std::printf("  predictor PELLUMAR.COM with %s's element set of %s, a range rate every tick,\n"
                    "           the DOS clock set (SETCLOCK) two minutes before the stretch\n",
                    ps.satellite.c_str(), ps.tle_epoch.c_str());
    else
        std::printf("  partner  PARTNER.COM, one range rate every %u ticks (%.1f s)\n", o.period, o.period / TICKS_PER_S);
    // Without fast tracking a full cycle is the interval plus the 20 ticks between the two bands,
    // so --ui 70 is shown as 90 ticks.
    if (o.ft)
        std::printf("  driver   SINTROVA.COM %s  (fast tracking: one band every %u ticks)\n",
                    demo::command_line(o).c_str(), o.ft);
    else
        std::printf("  driver   SINTROVA.COM %s  (update cycle %u ticks, %.1f s)\n", demo::command_line(o).c_str(),
                    o.interval + 20, (o.interval + 20) / TICKS_PER_S);
    if (o.speedup > 1)
        std::printf("  timer    %ux faster once the driver is installed (PROBE PIT): every part of the bench\n"
                    "           counts ticks, so the pass is the same and takes %.0f s instead of %.0f s\n",
                    o.speedup, (to - from) / o.speedup, to - from);
    std::printf("\nRunning DOSBox ...\n");
    // run() blocks for the whole pass, and output to a pipe or file is buffered, so without the
    // flush the summary would not show until much later.
    std::fflush(stdout);

    demo::outcome r = demo::run(o);
    // run() returns early on a problem with the outcome only partly filled, so nothing else in r
    // may be used before this test.
    if (!r.problem.empty()) {
        std::printf("The bench could not run: %s\n", r.problem.c_str());
        return 2;
    }

    std::printf("\nThe range rates came from %s\n", r.source.c_str());
    if (o.predictor)
        std::printf("  (the driver's first tick was the BIOS count %u; the host run takes the predictor's\n"
                    "   deliveries from its host build, tick by tick)\n", r.first_count);
    std::printf("\nLink start-up, as the transceiver received it:\n  ");
    for (const auto& c : r.startup) std::printf("%s ", c.text.c_str());
    std::printf("%s\n", r.startup_ok ? "(as expected)" : "(NOT the expected start-up)");

    // The rows point into r.dos_told, which must stay unchanged until the last row is printed.
    auto rows = cycles(r.dos_told);
    std::string timeline = out + "/timeline.txt";
    if (FILE* f = std::fopen(timeline.c_str(), "w")) {
        header(f);
        for (const auto& c : rows) print_row(f, r, c);
        std::fclose(f);
    }
    // Rounds up so that the screen gets at most 30 rows plus the last one: 95 cycles give (95 +
    // 29) / 30 = 4, which prints rows 0, 4 and so on to 92, then 94.
    size_t stride = rows.size() > 30 ? (rows.size() + 29) / 30 : 1;
    std::printf("\nWhat the transceiver was told (Hz; every %zu%s update cycle, all %zu in %s):\n", stride,
                stride == 1 ? "st" : stride == 2 ? "nd" : stride == 3 ? "rd" : "th", rows.size(), timeline.c_str());
    header(stdout);
    for (size_t i = 0; i < rows.size(); ++i)
        if (i % stride == 0 || i + 1 == rows.size()) print_row(stdout, r, rows[i]);

    std::printf("\nTracking error while the satellite is above the horizon (the transceiver in DOSBox):\n");
    for (int b = 0; b < 2; ++b) {
        const auto& a = r.acc[b];
        std::printf("  band %d %8.3f MHz   largest %5.0f Hz   typical (rms) %5.0f Hz"
                    "   holding the last shift instead: %5.0f / %4.0f Hz\n",
                    b + 1, (b ? o.f2_hz : o.f1_hz) / 1e6, a.max_abs_hz, a.rms_hz, a.hold_max_abs_hz, a.hold_rms_hz);
    }
    // The Doppler shift is largest near the horizon and passes through zero at closest approach,
    // so rise and set are enough to find the maximum. The absolute value is needed because the
    // shift has opposite signs at the two ends.
    auto uncorrected = [&](uint8_t band, double base) {
        return std::fmax(std::fabs(true_freq_hz(ps, band, base, rise_s(ps)) - base),
                         std::fabs(true_freq_hz(ps, band, base, set_s(ps)) - base));
    };
    std::printf("  (without correction the error would reach %.0f Hz and %.0f Hz)\n", uncorrected(0, o.f1_hz),
                uncorrected(1, o.f2_hz));

    std::printf("\nStatus block at the end (screen rows 4-7, columns 58-75):\n");
    for (int row = 0; row < 4; ++row) std::printf("  |%s|\n", r.status[row].c_str());
    std::printf("  (band and tuning offset; base frequency; Doppler shift; corrected frequency with\n"
                "   update mode, bands updated and inversion. Cells the driver does not write show\n"
                "   what DOS left there.)\n");

    // Grows with the speedup, because a fixed jitter in milliseconds spans more ticks when they
    // come faster: 40 ms is about 0.7 ticks at the normal 18.2 per second and about 5.8 at eight
    // times that.
    double tolerance = demo::tick_tolerance(o.speedup);
    bool timing_ok = r.max_tick_deviation <= tolerance;
    // Decides the exit status. The tracking errors, a serial overrun and a failed plot are
    // reported but do not count here.
    bool ok = r.startup_ok && r.same_commands && timing_ok;
    std::printf("\nCross-check against the host run of the same pass (the driver's core, tick by tick):\n");
    if (r.same_commands)
        std::printf("  %zu tracking commands, %zu of them frequencies: the same texts in the same order\n",
                    r.tracking.size(), r.dos_told.size());
    else
        std::printf("  the commands differ: %s\n", r.first_difference.c_str());
    std::printf("  timing: within %.1f ticks of the host run (allowed %.1f); the emulator's ticks came at %.3f/s,\n"
                "          nominal %.3f/s%s\n",
                r.max_tick_deviation, tolerance, r.tick_rate, r.nominal_tick_rate,
                r.overrun ? "; DOSBox reported a serial overrun" : "");
    std::printf("  driver counted %lld ticks\n", (long long)r.dos_ticks);
    // Setting the variable to any value lists the signed deviation, in ticks, of each frequency
    // command that was matched with a host one.
    if (std::getenv("DEMO_DEVIATIONS"))
        for (double d : r.tick_deviation) std::printf("  %+.2f\n", d);

    // The picture: the error of each band over the pass, tick by tick.
    std::string dat = out + "/pass.dat", gp = out + "/pass.gp", png = out + "/pass.png";
    if (FILE* f = std::fopen(dat.c_str(), "w")) {
        // Kept outside the tick loop so that each command is applied once; this relies on dos_told
        // being in tick order.
        size_t next = 0;
        uint32_t held[2] = {0, 0};
        // Falls back to the planned length when the driver's counter read zero, as run() does for
        // the host run.
        int64_t last = r.dos_ticks > 0 ? r.dos_ticks : r.wait_ticks;
        for (int64_t k = 1; k <= last; ++k) {
            // Takes up every command due by this tick, including those placed before tick 1; if a
            // band has several, the last one stays in force.
            for (; next < r.dos_told.size() && r.dos_told[next].tick <= k; ++next)
                held[r.dos_told[next].band] = r.dos_told[next].hz;
            double t = tick_time(r.t_first, k - 1);
            double el = look_at(ps, t).elevation_deg;
            // A zero means the band has not been told a frequency yet. Plotting it would show an
            // error of the whole base frequency, hundreds of MHz on a 435 MHz band, and flatten
            // the real curves.
            if (el < 0 || !held[0] || !held[1]) continue;
            // The plot commands below pick these columns by number: time, elevation, band 1 error,
            // band 2 error. A change of order has to be made in both places.
            std::fprintf(f, "%.3f %.2f %.1f %.1f\n", t, el, held[0] - true_freq_hz(ps, 0, o.f1_hz, t),
                         held[1] - true_freq_hz(ps, 1, o.f2_hz, t));
        }
        std::fclose(f);
    }
    char every[64];
    std::snprintf(every, sizeof every, "PARTNER every %.1f s", o.period / TICKS_PER_S);
    const std::string delivery = o.predictor ? "PELLUMAR every tick" : every;
    if (FILE* g = std::fopen(gp.c_str(), "w")) {
        // The errors are drawn as steps because the transceiver holds a frequency until the next
        // command. Elevation has its own axis on the right, as degrees and Hz share no scale.
        std::fprintf(g,
            "set terminal pngcairo size 1100,520 font ',10'\n"
            "set output '%s'\n"
            "set title '%s, rise %s UTC: frequency the transceiver held minus the true frequency (DOSBox run, %s, %s)'\n"
            "set xlabel 'time from closest approach (s)'\nset ylabel 'error (Hz)'\n"
            "set y2label 'elevation (deg)'\nset y2range [0:90]\nset y2tics 0,15,90\nset ytics nomirror\n"
            "set grid\nset key top left\n"
            "plot '%s' using 1:4 with steps lw 1.5 lc rgb '#d62728' title 'band 2, %.3f MHz downlink', "
            "'' using 1:3 with steps lw 1.5 lc rgb '#1f77b4' title 'band 1, %.3f MHz uplink', "
            "'' using 1:2 axes x1y2 with lines dt 2 lc rgb '#777777' title 'elevation'\n",
            png.c_str(), ps.satellite.c_str(), ps.rise_utc.substr(0, 16).c_str(), demo::command_line(o).c_str(),
            delivery.c_str(),
            dat.c_str(), o.f2_hz / 1e6, o.f1_hz / 1e6);
        // Closing writes out the buffered script, which has to be complete on disk before gnuplot
        // reads it.
        std::fclose(g);
        std::string cmd = "gnuplot '" + gp + "'";
        // A missing gnuplot also ends up in the else branch, since the shell then returns a
        // nonzero status; the data file remains for plotting by hand.
        if (std::system(cmd.c_str()) == 0) std::printf("\nPicture of the pass: %s\n", png.c_str());
        else std::printf("\ngnuplot failed; the data are in %s\n", dat.c_str());
    }
    std::printf("Transceiver log: %s/trx.log; true frequencies per tick: %s/truth.csv; DOSBox's folder\n"
                "copied to %s\n", out.c_str(), out.c_str(), out.c_str());
    std::printf("\n%s\n", ok ? "Demo passed: DOSBox and the host agree on every frequency the transceiver received."
                             : "CROSS-CHECK FAILED");
    return ok ? 0 : 1;
}
