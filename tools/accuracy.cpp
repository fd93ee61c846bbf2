// accuracy: how closely the driver keeps the transceiver on frequency
// through real satellite passes, beside a tracker that recomputes the exact
// shift once a second, and for a grid of update intervals (/ui) and partner
// delivery periods against a driver that holds the last computed shift.
//
//   accuracy [--md FILE] [--png FILE] [--work DIR]
//
// Every driver figure comes from the driver's own core run on the host: the
// pass tables (SGP4, tools/sgp4pass.py) give the range rates the partner
// delivers and the true frequency at each tick; hostpass drives the work
// passes and reads the commands the transceiver receives. The tracker runs
// on the same truth and is measured on the same ticks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "tools/hostpass.h"
#include "tools/passmodel.h"
#include "tools/tracker.h"

using namespace passmodel;

namespace {

const uint16_t FASTEST_UI = 1;   // a cycle of 21 ticks, the shortest there is
// Keep these in ascending order, because largest_ui_within() stops at the first one that exceeds
// its limit. A cycle is the interval plus 20 ticks, so the six values give cycles of 21, 38, 56,
// 111, 202 and 420 ticks, about 1.2 to 23 s. main() also looks up 400 and the second entry through
// find(), which aborts when a value is gone.
const uint16_t INTERVALS[] = {FASTEST_UI, 18, 36, 91, 182, 400};
// In ticks, about 1, 5 and 20 s. EVERY_SECOND has to stay among them, since the recommendations
// and the plot look up grid rows with that period, and the third entry is used as the example of
// rare deliveries.
const uint16_t PERIODS[] = {18, 91, 364};
const uint16_t EVERY_SECOND = 18;
// The predictor runs long before the satellite rises: the measured stretch
// starts with the driver's estimator and cycle already under way.
const int64_t LEAD_TICKS = 1200;

// One pass as every column set runs it: driver tick k (and the partner's
// delivery k / period) lies at pass time t0 + (k - 1) / TICKS_PER_S, and
// ticks from..to, the satellite above the horizon, are measured.
struct stretch {
    // Borrowed, not owned. It points at the ps member of the same pass_report, so the stretch is
    // good for as long as that report stays where it is in memory; main() does all its runs before
    // it adds the next report.
    const pass* ps;
    double t0;
    int64_t nticks, from, to;
};

// Turns a pass into the tick range to run and measure. The run starts about 66 s before the rise
// (1200 ticks) and ends with the last measured tick, so nothing is simulated after the satellite
// has set.
stretch make_stretch(const pass& ps)
{
    stretch s{&ps, on_grid(ps, rise_s(ps) - LEAD_TICKS / TICKS_PER_S), 0, 0, 0};
    // Tick k lies k - 1 ticks after t0, hence the + 1. If the satellite rises 1200.4 ticks after
    // t0, ceil gives 1201 and from is 1202, the first tick that is not before the rise. The floor
    // for the end likewise picks the last tick that is not after the set.
    s.from = (int64_t)std::ceil((rise_s(ps) - s.t0) * TICKS_PER_S) + 1;
    s.to = (int64_t)std::floor((set_s(ps) - s.t0) * TICKS_PER_S) + 1;
    s.nticks = s.to;
    return s;
}

// The driver with these settings on the pass's bands, the partner
// delivering every `period` ticks.
hostpass::run driver(const stretch& s, hostpass::settings set, uint16_t period)
{
    // Deliveries are numbered k / period, so ticks up to nticks need nticks / period + 1 of them,
    // and one more is kept in hand: 12000 ticks at period 18 give 666 + 2 = 668. The count is
    // handed on as 16 bits, so with a delivery at every tick a stretch may have at most 65533
    // ticks, just under an hour.
    uint32_t count = (uint32_t)(s.nticks / period + 2);
    // The bases come from the pass and overwrite whatever the caller's settings held, so a column
    // set has to state just the tuning options it is about. The settings are taken by value, which
    // leaves the caller's copy as it was.
    set.base_hz[0] = s.ps->band_hz[0];
    set.base_hz[1] = s.ps->band_hz[1];
    set.itflag = 1;   // band 1 is the uplink: /it
    return hostpass::drive(set, schedule_values(*s.ps, s.t0, period, (uint16_t)count), period, 0, s.nticks);
}

// Changes the interval alone and leaves the other settings at their defaults; driver() then fills
// in the base frequencies and itflag.
hostpass::settings with_ui(uint16_t interval)
{
    hostpass::settings set;
    set.interval = interval;
    return set;
}

// Index 0 is band 1, the uplink, and index 1 is band 2, the downlink. The tables print the index
// plus one.
struct both {
    hostpass::accuracy band[2];
};

// Measures a finished run against the pass it was made on. Tracker and driver runs both go through
// here with the same stretch and the pass's own base frequencies, which is what makes their
// figures comparable. The stretch must be the one the run was made with, or the ticks would be
// matched to the wrong pass times.
both measure(const stretch& s, const hostpass::run& r)
{
    both out;
    for (uint8_t b = 0; b < 2; ++b)
        out.band[b] = hostpass::measure(r, *s.ps, s.t0, b, s.ps->band_hz[b], s.from, s.to);
    return out;
}

// The comparison's column sets: each is one way of keeping the transceiver
// tuned, run on the same stretch and measured on the same ticks. The first
// is the reference the others are set against. Another driver setting is
// one more entry: settings that say it, handed to driver().
struct column_set {
    // Used as the column heading in two tables and as the bold label in the list of legends.
    std::string title;
    // Printed after the title as one list item. The report adds the full stop, so the text is
    // written without one.
    std::string legend;
    // Makes the run for one stretch. It returns the raw run and leaves the measuring to main(), so
    // a set cannot be measured on ticks of its own choosing.
    std::function<hostpass::run(const stretch&)> run;
};

// The order is part of the contract: the enum below indexes this list and pass_report::sets by
// position, and the entry at index 0 gets no comparison column. Add a new set at the end, or
// renumber the enum with it.
const std::vector<column_set>& column_sets()
{
    // Built on the first call and kept until the program ends, so the reference main() holds to it
    // stays valid.
    static const std::vector<column_set> sets = {
        {"1 s tracker",
         "recomputes the exact shift of both bands at the first tick of every second and sends it at once, "
         "as the common PC trackers do with their default one-second cycle",
         [](const stretch& s) { return tracker::run(*s.ps, s.t0, s.nticks, s.ps->band_hz); }},
        {"driver /ui=1",
         "the driver at its fastest cycle (`/ui=1`: 21 ticks, 1.15 s), the predictor delivering every second",
         [](const stretch& s) { return driver(s, with_ui(FASTEST_UI), EVERY_SECOND); }},
        {"driver /ui=1, every tick",
         "the same with a delivery at every tick: what the cycle's hold alone costs",
         [](const stretch& s) { return driver(s, with_ui(FASTEST_UI), 1); }},
        {"driver /ft=2",
         "fast tracking, one band every 2 ticks (a 4800 bit/s line), the predictor delivering every second",
         [](const stretch& s) { hostpass::settings set; set.ft = 2; return driver(s, set, EVERY_SECOND); }},
        {"driver /ft=1",
         "fast tracking, one band every tick (9600 bit/s), the predictor delivering every second",
         [](const stretch& s) { hostpass::settings set; set.ft = 1; return driver(s, set, EVERY_SECOND); }},
    };
    return sets;
}

// The column sets the text below speaks of, by their place in column_sets().
enum { TRACKER, CYCLE, CYCLE_EVERY_TICK, FAST2, FAST1 };

// The largest error of both bands of one column set on one pass.
double largest(const both& a) { return std::fmax(a.band[0].max_abs_hz, a.band[1].max_abs_hz); }

// One driver run of the grid. The interval and period are the key find() searches by; acc also
// carries the figures for the held shift, which the grid tables print beside the driver's own.
struct grid_row {
    uint16_t interval, period;
    both acc;
};

// Fast tracking: one band every ft ticks, both bands taking turns.
const uint16_t FAST_TICKS[] = {1, 2, 4};
// The second period is about 5 s, and the closing paragraph of the fast tracking section speaks of
// a delivery every 5 s in fixed words, so the two have to change together.
const uint16_t FAST_PERIODS[] = {EVERY_SECOND, 91};
// One band update on the line: "DCn;MDn;" and the frequency command, 11
// bits a character (8 data bits, 2 stop bits: the default framing).
const double UPDATE_BITS = 22 * 11;
// 65536 counts of a 1193182 Hz clock, about 0.0549 s, which is the reciprocal of the 18.2065 ticks
// per second the report states.
const double TICK_S = 65536.0 / 1193182.0;

struct fast_row {
    uint16_t ft, period;
    both acc;
};

// Everything the report needs about one pass, filled in by the first loop of main() and only read
// afterwards. The stretch s points into ps, so ps has to be in its final place before
// make_stretch() is called.
struct pass_report {
    pass ps;
    stretch s;
    std::vector<both> sets;            // one per column set
    std::vector<grid_row> grid;
    std::vector<fast_row> fast;
};

// The slowest line the driver takes fast tracking at for `ft` ticks.
uint16_t slowest_speed(uint16_t ft)
{
    // Two updates must fit into ft ticks, so that one update takes at most half of them, and the
    // speeds ascend, so the first that fits is the slowest. Two updates are 484 bits: for ft = 2
    // that is 0.202 s at 2400 bit/s, too long for 0.110 s, and 0.101 s at 4800, which fits. In the
    // same way ft = 1 gives 9600 and ft = 4 gives 2400.
    for (uint16_t bps : {110, 150, 300, 600, 1200, 2400, 4800, 9600})
        if (2 * UPDATE_BITS / bps <= ft * TICK_S) return bps;
    // Not reached for an ft of 1 or more, since 9600 bit/s already carries ft = 1. The busy column
    // divides by the result, so FAST_TICKS must not contain 0.
    return 0;
}

// Rounds to whole hertz for the tables. It returns a string of its own, so several calls can stand
// in one fprintf; their c_str() pointers last until that statement ends.
std::string hz(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// Takes ticks, not seconds, and rounds to a tenth: 18 ticks print as 1.0 s and 21 ticks as 1.2 s.
std::string secs(double ticks)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", ticks / TICKS_PER_S);
    return buf;
}

// Shows how far v is from the reference, first as a signed difference and then as a ratio: 30
// against 20 gives +10 (1.5x). With a reference of 0 there is no ratio to give and the difference
// stands alone.
std::string versus(double v, double ref)
{
    char buf[48];
    if (ref > 0) std::snprintf(buf, sizeof buf, "%+.0f (%.1fx)", v - ref, v / ref);
    else std::snprintf(buf, sizeof buf, "%+.0f", v - ref);
    return buf;
}

// Opens for writing and empties a file that is already there. On failure it prints the system's
// reason and returns null; main() then exits with 1. The caller closes the file.
FILE* create(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) std::perror(path.c_str());
    return f;
}

// Takes the first-order Doppler shift, rate times base over c, at each sample of the pass and
// keeps the largest magnitude. A rate of 7000 m/s at 435 MHz gives about 10157 Hz. Samples below
// the horizon are skipped, as they are outside the measured stretch; rate_m_s and el_deg are read
// with the same index and must be of equal length.
double largest_shift(const pass& ps, double base)
{
    double m = 0;
    for (size_t i = 0; i < ps.rate_m_s.size(); ++i)
        if (ps.el_deg[i] >= 0) m = std::fmax(m, std::fabs(ps.rate_m_s[i]) * base / C_M_S);
    return m;
}

// Looks up a grid row by exact interval and period. The result refers into p.grid and stays valid
// while that vector is left alone.
const grid_row& find(const pass_report& p, uint16_t ui, uint16_t per)
{
    for (const grid_row& r : p.grid)
        if (r.interval == ui && r.period == per) return r;
    // A pair that was not run is a mistake in this program, not in its input. Stopping here keeps
    // a report from being written with figures of some other row.
    std::abort();
}

// The largest /ui of the grid that keeps both bands within `limit` Hz
// through the pass, delivery every second; 0 when none does.
uint16_t largest_ui_within(const pass_report& p, double limit)
{
    // Stops at the first interval that goes over the limit, even if a longer one should happen to
    // stay within it, so every shorter interval of the grid is good as well. If 1, 18 and 36 pass
    // and 91 does not, the answer is 36. An error exactly at the limit passes.
    uint16_t best = 0;
    for (uint16_t ui : INTERVALS) {
        const both& a = find(p, ui, EVERY_SECOND).acc;
        if (a.band[0].max_abs_hz <= limit && a.band[1].max_abs_hz <= limit) best = ui;
        else break;
    }
    return best;
}

// How each mode tolerates an error, and the passes that decide its advice.
struct mode_rule {
    // The limit applies to the largest error of the worse band, not to the rms figure.
    const char* mode;
    double limit_hz;
    // Completes a list item after the mode and its limit, which is why it has neither a capital
    // nor a full stop.
    const char* why;
};
const mode_rule MODES[] = {
    {"FM", 2000, "well inside a narrow FM channel's filter"},
    {"SSB and CW", 250, "half a 500 Hz CW filter; an SSB voice that far off is still readable"},
};

// Takes the 0 of largest_ui_within() to mean that no interval qualified, so 0 can never be shown
// as a setting.
std::string ui_text(uint16_t ui) { return ui ? "`/ui=" + std::to_string(ui) + "`" : "none"; }

}  // namespace

// Runs every pass first and keeps the figures in memory, then writes the Markdown report, the
// plot's data and script, and last calls gnuplot. A failure in the plotting part therefore leaves
// a finished report behind. It returns 2 for bad arguments and 1 when the catalogue, a file or
// gnuplot fails.
int main(int argc, char** argv)
{
    std::string md = "docs/accuracy.md", png = "docs/accuracy.png", work = ".";
    // Options are read in pairs of name and value, and a repeated option takes its last value. The
    // bound i + 1 < argc keeps argv[i + 1] in range and leaves a final option without a value
    // unread.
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
    // The program name plus whole pairs make argc odd, so an even count means that an option lacks
    // its value. With just --md, argc is 2: the loop above does not run and this check catches it.
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: accuracy [--md FILE] [--png FILE] [--work DIR]\n");
        return 2;
    }

    std::vector<pass_report> reports;
    // The code below takes reports.front() for the station and for the first candidate of the
    // steepest pass, so there must be at least one pass.
    if (catalogue().empty()) {
        std::fprintf(stderr, "accuracy: the pass catalogue is empty or missing\n");
        return 1;
    }
    for (const std::string& name : catalogue()) {
        // The report goes into the vector before its stretch is made, so that the stretch points
        // at the stored pass and not at a temporary. The reference p and the pointer in p.s hold
        // until the next push_back, which may move the reports; all runs of a pass therefore
        // belong in this loop body.
        reports.push_back({load_or_die(name), {}, {}, {}, {}});
        pass_report& p = reports.back();
        p.s = make_stretch(p.ps);
        // Pushed in the order of column_sets(), which lets the enum's values index p.sets.
        for (const column_set& c : column_sets()) p.sets.push_back(measure(p.s, c.run(p.s)));
        // Eighteen runs per pass, besides the five column sets above and the six fast tracking
        // runs below: 29 in all. A new interval adds three runs to each pass.
        for (uint16_t interval : INTERVALS)
            for (uint16_t per : PERIODS) p.grid.push_back({interval, per, measure(p.s, driver(p.s, with_ui(interval), per))});
        for (uint16_t ft : FAST_TICKS)
            for (uint16_t per : FAST_PERIODS) {
                // Only ft is set; the interval stays at its default, unlike in the grid above.
                hostpass::settings set;
                set.ft = ft;
                p.fast.push_back({ft, per, measure(p.s, driver(p.s, set, per))});
            }
    }
    const auto& sets = column_sets();

    FILE* f = create(md);
    if (!f) return 1;
    // Supplies the station line, which is printed once for the whole report, so the passes of the
    // catalogue are taken to share one station.
    const pass& any = reports.front().ps;
    std::fprintf(f,
        "# Tracking accuracy\n\n"
        "How far the frequency the transceiver holds lies from the true Doppler-corrected\n"
        "frequency through real satellite passes, horizon to horizon: the driver beside a\n"
        "tracker that recomputes the exact shift once a second, and the driver for each update\n"
        "interval `/ui` and period at which the orbit predictor delivers the range rate.\n\n"
        "Written by `make report` (`tools/accuracy.cpp`); every driver figure comes from the\n"
        "driver's own tracking core run tick by tick on the host and the commands it wrote to\n"
        "the serial port.\n\n"
        "- Passes: two-line element sets (`tools/orbits/`) propagated with SGP4 (Debian's\n"
        "  `python3-sgp4`) by `tools/sgp4pass.py`, which states the model: the Earth turns under\n"
        "  the satellite, the station is a geodetic point, 0 degree horizon. Each pass is the first\n"
        "  one after its element set's epoch whose maximum elevation lies in the range the\n"
        "  catalogue (`tools/orbits/passes.txt`) gives, so nothing depends on today's date.\n"
        "- Station: %s.\n"
        "- Bands: each satellite's own pair, band 1 the uplink and band 2 the downlink, both\n"
        "  updated (`/ba=2`), band 1 corrected as a transmit frequency (`/it`). Band 1's true\n"
        "  frequency is the one to transmit for the satellite to receive band 1's base frequency,\n"
        "  base / (1 - rr/c); band 2's is the one received when the satellite sends band 2's base\n"
        "  frequency, base (1 - rr/c), rr the range rate, positive receding (`tools/sgp4pass.py`).\n"
        "  The driver transmits base (1 + rr/c), under 0.1 Hz from the former on these passes.\n"
        "- The predictor delivers from %.0f s before the satellite rises, so the driver's cycle\n"
        "  and estimator are under way when the measured stretch begins.\n"
        "- Error: the frequency the transceiver was last sent minus the true frequency at each\n"
        "  tick (18.2065 ticks per second) while the satellite is above the horizon. **max** is\n"
        "  the largest magnitude, **rms** the root mean square over the pass. Figures in Hz.\n"
        "- A driver cycle takes `/ui` + 20 ticks, 21 at the least (`/ui=1`): band 2 is sent at its\n"
        "  start, band 1 20 ticks later, and each holds until the band's next send.\n\n",
        any.station.c_str(), LEAD_TICKS / TICKS_PER_S);

    std::fprintf(f,
        "## The passes\n\n"
        "| pass | satellite | band 1 / band 2 | element set epoch | rise | above the horizon "
        "| max elevation | largest shift, band 1 / 2 | steepest, band 1 / 2 |\n"
        "|---|---|---|---|---|---:|---:|---:|---:|\n");
    for (const pass_report& p : reports) {
        const pass& ps = p.ps;
        std::fprintf(f, "| %s | %s | %.3f / %.3f MHz | %s | %s | %.0f s | %.1f deg | %s / %s Hz | %.0f / %.0f Hz/s |\n",
                     ps.name.c_str(), ps.satellite.c_str(), ps.band_hz[0] / 1e6, ps.band_hz[1] / 1e6,
                     ps.tle_epoch.c_str(), ps.rise_utc.c_str(), set_s(ps) - rise_s(ps), ps.max_el_deg,
                     hz(largest_shift(ps, ps.band_hz[0])).c_str(), hz(largest_shift(ps, ps.band_hz[1])).c_str(),
                     largest_slope_hz_s(ps, ps.band_hz[0]), largest_slope_hz_s(ps, ps.band_hz[1]));
    }
    std::fprintf(f,
        "\nThe largest shift is what the error would reach without correction; the steepest is\n"
        "how fast the true frequency moves near closest approach.\n\n");

    // The comparison, band by band.
    std::fprintf(f, "## The driver against a one-second tracker\n\n| pass | band |");
    // The tracker comes first and gets two columns, each other set three. The separator row below
    // repeats the same condition, and the two must agree or the Markdown table breaks.
    for (size_t c = 0; c < sets.size(); ++c)
        std::fprintf(f, " %s max | rms |%s", sets[c].title.c_str(), c ? " max against the tracker |" : "");
    std::fprintf(f, "\n|---|---|");
    for (size_t c = 0; c < sets.size(); ++c) std::fprintf(f, "---:|---:|%s", c ? "---:|" : "");
    std::fprintf(f, "\n");
    for (const pass_report& p : reports)
        for (int b = 0; b < 2; ++b) {
            std::fprintf(f, "| %s | %d (%.3f MHz) |", p.ps.name.c_str(), b + 1, p.ps.band_hz[b] / 1e6);
            // The tracker's figures for the same pass and band, so each ratio compares like with
            // like.
            const auto& ref = p.sets[TRACKER].band[b];
            for (size_t c = 0; c < sets.size(); ++c) {
                const auto& a = p.sets[c].band[b];
                std::fprintf(f, " %s | %s |", hz(a.max_abs_hz).c_str(), hz(a.rms_hz).c_str());
                if (c) std::fprintf(f, " %s |", versus(a.max_abs_hz, ref.max_abs_hz).c_str());
            }
            std::fprintf(f, "\n");
        }
    std::fprintf(f, "\n");
    for (const column_set& c : sets) std::fprintf(f, "- **%s**: %s.\n", c.title.c_str(), c.legend.c_str());

    // By how much, and why, from the steepest band of the steepest pass.
    const pass_report* steep = &reports.front();
    // Picks the pass whose band 2 frequency moves fastest; the explanations below draw their
    // figures from it. The comparison is strict, so the earlier pass in the catalogue wins a tie.
    for (const pass_report& p : reports)
        if (largest_slope_hz_s(p.ps, p.ps.band_hz[1]) > largest_slope_hz_s(steep->ps, steep->ps.band_hz[1])) steep = &p;
    double slope = largest_slope_hz_s(steep->ps, steep->ps.band_hz[1]);
    const auto& trk = steep->sets[TRACKER].band[1];
    const auto& drv = steep->sets[CYCLE].band[1];
    // Has the same cycle as drv but a delivery at every tick. Its error shows the hold between
    // sends alone, and what drv has on top of it is put down to the age of the range rate.
    const auto& tick = steep->sets[CYCLE_EVERY_TICK].band[1];
    // How a column set's largest errors stand against the tracker's, over
    // every pass and band: the smallest and largest ratio, and on how many
    // rows it is worse.
    struct against {
        // The starting values give way to the first ratio: anything below 1e9 lowers lo and
        // anything above 0 raises hi.
        double lo = 1e9, hi = 0;
        int worse = 0, rows = 0;
        // Gives a phrase that fits into a sentence, such as "on 3 of the 8 rows". It counts the
        // rows on which the set is worse, so it reads properly only after the word worse.
        std::string where() const
        {
            return worse == rows ? std::string("on every pass and band")
                                 : "on " + std::to_string(worse) + " of the " + std::to_string(rows) + " rows";
        }
    };
    // Goes over both bands of each pass, two rows apiece, and compares largest errors: 30 Hz
    // against the tracker's 20 Hz is a ratio of 1.5 and counts as worse. Equal errors do not
    // count.
    auto compare = [&](size_t set) {
        against a;
        for (const pass_report& p : reports)
            for (int b = 0; b < 2; ++b) {
                double r = p.sets[set].band[b].max_abs_hz / p.sets[TRACKER].band[b].max_abs_hz;
                a.lo = std::fmin(a.lo, r);
                a.hi = std::fmax(a.hi, r);
                a.worse += p.sets[set].band[b].max_abs_hz > p.sets[TRACKER].band[b].max_abs_hz;
                ++a.rows;
            }
        return a;
    };
    against cycle = compare(CYCLE), fast2 = compare(FAST2);
    std::string where = cycle.where();
    double best_ratio = cycle.lo, worst_ratio = cycle.hi;
    // Kept as a double because it is printed with %.0f and divided into seconds: 21 ticks, or 1.15
    // s.
    double cycle_ticks = FASTEST_UI + 20;
    // Only the figures and the phrase from where() follow the runs; the reasoning and the verdict
    // "worse" are fixed text. After a change to the driver, the catalogue or the fastest interval,
    // read the paragraph again beside its new numbers. The arguments must stay in the order of the
    // conversions.
    std::fprintf(f,
        "\nThe driver at its fastest cycle is worse than the one-second tracker %s: its\n"
        "largest error is %.1f to %.1f times the tracker's. On %s, band 2, where the\n"
        "true frequency moves by up to %.0f Hz per second, the tracker stays within %s Hz and the\n"
        "driver within %s Hz (%s Hz more). Two things make the difference:\n\n"
        "- The hold between sends. The 21-phase cycle sends each band once per cycle, at the\n"
        "  fastest every %.0f ticks (%.2f s), and the transceiver holds that frequency until the\n"
        "  band's next send; the tracker sends every 18 or 19 ticks (1 s). With a delivery at\n"
        "  every tick, so that nothing else is old, the driver's largest error is %s Hz: about\n"
        "  the slope times the hold, as the tracker's %s Hz is.\n"
        "- The age of the range rate. The driver computes from the last delivered range rate,\n"
        "  which with a delivery every second is up to 17 ticks old when the band is computed;\n"
        "  the tracker computes for the moment it sends. The estimator does not take this up:\n"
        "  it extrapolates only when no new range rate has come since the band's last\n"
        "  computation, and with a delivery every 18 ticks and a computation every 21 one always\n"
        "  has. This age brings the largest error from %s Hz to %s Hz.\n\n"
        "So the largest error of the driver at its fastest cycle is about the slope times the\n"
        "hold plus the delivery period (%.2f s + 1 s), the tracker's the slope times one second.\n\n",
        where.c_str(), best_ratio, worst_ratio, steep->ps.name.c_str(), slope, hz(trk.max_abs_hz).c_str(),
        hz(drv.max_abs_hz).c_str(), hz(drv.max_abs_hz - trk.max_abs_hz).c_str(), cycle_ticks,
        cycle_ticks / TICKS_PER_S, hz(tick.max_abs_hz).c_str(), hz(trk.max_abs_hz).c_str(),
        hz(tick.max_abs_hz).c_str(), hz(drv.max_abs_hz).c_str(), cycle_ticks / TICKS_PER_S);
    // Here the verdict itself is chosen: one row worse than the tracker is enough to name the
    // count, and otherwise the driver is called better on every pass and band. The ratios have two
    // decimals because they can lie below 1.
    std::fprintf(f,
        "Fast tracking (`/ft=n`) takes both away: each band is sent every 2n ticks, and what is\n"
        "sent is the frequency expected half way to the band's next send, from the slope between\n"
        "the predictor's last two deliveries. With `/ft=2`, which the default 4800 bit/s line\n"
        "carries, the driver is %s: its largest error is %.2f to %.2f\n"
        "times the tracker's, %s Hz against %s Hz on %s band 2 (`/ft=1`, at 9600 bit/s: %s Hz).\n\n",
        (fast2.worse ? "worse than the tracker " + fast2.where() : std::string("better than the tracker on every pass and band")).c_str(),
        fast2.lo, fast2.hi, hz(steep->sets[FAST2].band[1].max_abs_hz).c_str(),
        hz(trk.max_abs_hz).c_str(), steep->ps.name.c_str(), hz(steep->sets[FAST1].band[1].max_abs_hz).c_str());

    // Recommendations by mode.
    std::fprintf(f,
        "## Settings by mode\n\n"
        "The largest `/ui` of the grids below that keeps both bands within the mode's tolerance\n"
        "through the whole pass, the predictor delivering every second (none: not even `/ui=1`),\n"
        "and the largest error of either band for each column set above:\n\n"
        "| pass | satellite |");
    for (const mode_rule& m : MODES) std::fprintf(f, " %s (within %s Hz) |", m.mode, hz(m.limit_hz).c_str());
    for (const column_set& c : sets) std::fprintf(f, " %s |", c.title.c_str());
    std::fprintf(f, "\n|---|---|");
    // One right-aligned column for each mode and each column set, seven with the present lists,
    // after the two text columns written above. Taking both sizes from the lists keeps the row in
    // step with the headings when either grows.
    for (size_t i = 0; i < sizeof MODES / sizeof MODES[0] + sets.size(); ++i) std::fprintf(f, "---:|");
    std::fprintf(f, "\n");
    double fast2_worst = 0;
    for (const pass_report& p : reports) {
        std::fprintf(f, "| %s | %s |", p.ps.name.c_str(), p.ps.satellite.c_str());
        for (const mode_rule& m : MODES) std::fprintf(f, " %s |", ui_text(largest_ui_within(p, m.limit_hz)).c_str());
        for (const both& a : p.sets) std::fprintf(f, " %s Hz |", hz(largest(a)).c_str());
        std::fprintf(f, "\n");
        // Collects the worst fast tracking error over all passes while the rows are printed, for
        // the sentence that closes this section.
        fast2_worst = std::fmax(fast2_worst, largest(p.sets[FAST2]));
    }
    std::fprintf(f, "\n");
    for (const mode_rule& m : MODES)
        std::fprintf(f, "- %s: %s Hz, %s.\n", m.mode, hz(m.limit_hz).c_str(), m.why);
    double strictest = 1e9;
    for (const mode_rule& m : MODES) strictest = std::fmin(strictest, m.limit_hz);
    // Fast tracking is offered as the way out only if its worst error meets the tightest limit of
    // all modes, at present 250 Hz. Otherwise the sentence just states the figure.
    std::fprintf(f, "\n%s `/ft=2` keeps both bands of every pass here within %s Hz.\n\n",
                 fast2_worst <= strictest ? "Where no `/ui` is enough, fast tracking is:" : "With fast tracking",
                 hz(fast2_worst).c_str());

    // The grid per pass.
    std::fprintf(f,
        "## The grids\n\n"
        "The driver on each pass for every `/ui` and delivery period. **hold** is the same sends\n"
        "with the last computed shift held instead of extrapolated, so the difference shows what\n"
        "the driver's estimator buys.\n\n");
    for (const pass_report& p : reports) {
        const pass& ps = p.ps;
        std::fprintf(f,
            "### %s: %s, maximum elevation %.1f degrees\n\n"
            "Rise %s, set %s (%.0f s); element set: `%s` / `%s`.\n\n"
            "| /ui | cycle | delivery every | band 1 max | band 1 rms | hold max | hold rms "
            "| band 2 max | band 2 rms | hold max | hold rms |\n"
            "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n",
            ps.name.c_str(), ps.satellite.c_str(), ps.max_el_deg, ps.rise_utc.c_str(), ps.set_utc.c_str(),
            set_s(ps) - rise_s(ps), ps.tle1.c_str(), ps.tle2.c_str());
        for (const grid_row& r : p.grid) {
            // The cycle shown is the interval plus 20 ticks, with 21 as the least: 400 gives 420
            // ticks and prints as 23.1 s. The lower bound would matter only for an interval of 0.
            std::fprintf(f, "| %u | %s | %u (%s) |", r.interval, secs(std::fmax(r.interval + 20.0, 21.0)).c_str(),
                         r.period, secs(r.period).c_str());
            // Four figures for each band, which with the three leading cells fill the eleven
            // columns of the heading.
            for (const auto& a : r.acc.band)
                std::fprintf(f, " %s | %s | %s | %s |", hz(a.max_abs_hz).c_str(), hz(a.rms_hz).c_str(),
                             hz(a.hold_max_abs_hz).c_str(), hz(a.hold_rms_hz).c_str());
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "\n");
    }

    // Fast tracking, per pass.
    std::fprintf(f,
        "## Fast tracking\n\n"
        "`/ft=n`: one band every n ticks, the two bands taking turns, so each band is sent every\n"
        "2n ticks and held that long; what is sent is the frequency expected half way through\n"
        "the hold, from the slope between the predictor's last two deliveries, and a band whose\n"
        "frequency has not changed is not sent again. The driver takes n only where a band's\n"
        "22 bytes fill at most half of n ticks on the line: **line** is the slowest speed that\n"
        "carries it (8 data bits, 2 stop bits) and **busy** how much of that line's time the\n"
        "updates take at most.\n\n"
        "| pass | /ft | line | busy | delivery every | band 1 max | band 1 rms | band 2 max | band 2 rms |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const pass_report& p : reports)
        for (const fast_row& r : p.fast) {
            uint16_t bps = slowest_speed(r.ft);
            // Busy is the time of one 242-bit update as a share of the ft ticks it has: 242 / 4800
            // s of 0.110 s is 46 % for ft = 2. slowest_speed() allows no more than half, so the
            // column cannot pass 50 %.
            std::fprintf(f, "| %s | %u | %u bit/s | %.0f%% | %u (%s) |", p.ps.name.c_str(), r.ft, bps,
                         100.0 * UPDATE_BITS / bps / (r.ft * TICK_S), r.period, secs(r.period).c_str());
            for (const auto& a : r.acc.band) std::fprintf(f, " %s | %s |", hz(a.max_abs_hz).c_str(), hz(a.rms_hz).c_str());
            std::fprintf(f, "\n");
        }
    std::fprintf(f,
        "\nWith a delivery every 5 s the slope is measured over 5 s and extrapolated up to that\n"
        "far (and at most two delivery periods past the last delivery): the curvature of the\n"
        "Doppler curve near closest approach, not the hold, then sets the error.\n\n");

    // Reading the grids, with the figures taken from them.
    const pass_report& top = *steep;
    const both& fast = find(top, FASTEST_UI, EVERY_SECOND).acc;
    // 400 is written out here because the text below calls it the default. It must be one of
    // INTERVALS, or find() aborts.
    const both& dflt = find(top, 400, EVERY_SECOND).acc;
    // A cycle of 38 ticks with a delivery every 364, so more than nine cycles pass between
    // deliveries. This is the case where extrapolating differs most clearly from holding, and the
    // text sets the two errors side by side.
    const both& rare = find(top, INTERVALS[1], PERIODS[2]).acc;
    int worse = 0, worse_rms = 0, rows = 0;
    for (const pass_report& p : reports)
        for (const grid_row& r : p.grid)
            for (const auto& a : r.acc.band) {
                ++rows;
                // The margin of half a hertz keeps differences too small for the rounded tables
                // from counting. An error of 100.3 Hz against 100.0 Hz is not worse, 100.6 Hz is.
                worse += a.max_abs_hz > a.hold_max_abs_hz + 0.5;
                worse_rms += a.rms_hz > a.hold_rms_hz + 0.5;
            }
    // Ends the last sentence of the report, after a semicolon, so it starts in lower case and its
    // second half brings the full stop. Each half is chosen by its own count, since the rms error
    // can be worse where the largest error is not.
    std::string overshoot =
        (worse ? "in " + std::to_string(worse) + " of the " + std::to_string(rows) +
                     " band rows above the largest error is larger than the baseline's"
               : std::string("over these whole passes it never made the largest error worse than the\n"
                             "  baseline's")) +
        (worse_rms ? ", and in " + std::to_string(worse_rms) + " the rms error is." : ", nor the rms error.");
    std::fprintf(f,
        "## Reading the grids\n\n"
        "- The transceiver holds each frequency for a whole cycle, so the error is set by the\n"
        "  cycle length and by how old the range rate is. On %s band 2 moves by up to %.0f Hz\n"
        "  per second: with the default `/ui=400` (a 23 s cycle) the error reaches %s Hz on band 2\n"
        "  and %s Hz on band 1; with `/ui=%u` it stays within %s Hz and %s Hz (delivery every\n"
        "  second).\n"
        "- When the predictor delivers at least once per cycle, every computation sees a new\n"
        "  shift and the estimator has nothing to extrapolate: the driver and the hold baseline\n"
        "  agree. The estimator pays when deliveries are rarer than cycles: with a delivery every\n"
        "  %.0f s and `/ui=%u` the largest band 2 error is %s Hz instead of %s Hz.\n"
        "- The estimator's slope is measured between the computations that saw a change, not\n"
        "  between deliveries, so when the delivery period is no multiple of the cycle a single\n"
        "  extrapolation can overshoot; %s\n",
        top.ps.name.c_str(), slope, hz(dflt.band[1].max_abs_hz).c_str(), hz(dflt.band[0].max_abs_hz).c_str(),
        FASTEST_UI, hz(fast.band[1].max_abs_hz).c_str(), hz(fast.band[0].max_abs_hz).c_str(),
        PERIODS[2] / TICKS_PER_S, INTERVALS[1], hz(rare.band[1].max_abs_hz).c_str(),
        hz(rare.band[1].hold_max_abs_hz).c_str(), overshoot.c_str());
    // The report is complete from here on, whatever becomes of the plot.
    std::fclose(f);

    // Plot: largest error of each band against /ui, delivery every second,
    // one line per pass, with the tracker's level on the same pass dashed.
    std::string dat = work + "/accuracy.dat", gp = work + "/accuracy.gp";
    FILE* d = create(dat);
    if (!d) return 1;
    for (const pass_report& p : reports) {
        // gnuplot skips lines that start with #, so this one labels the block for a human reader.
        std::fprintf(d, "# %s: /ui in s, band 1 max, band 2 max, tracker band 1, tracker band 2\n", p.ps.name.c_str());
        for (uint16_t ui : INTERVALS) {
            const both& a = find(p, ui, EVERY_SECOND).acc;
            // The first column is the whole cycle in seconds, 1.153 for an interval of 1 and
            // 23.069 for 400. Columns 2 and 3 are the driver's bands 1 and 2, columns 4 and 5 the
            // tracker's, repeated on each row so that they draw as a level line.
            std::fprintf(d, "%.3f %.1f %.1f %.1f %.1f\n", (ui + 20.0) / TICKS_PER_S, a.band[0].max_abs_hz,
                         a.band[1].max_abs_hz, p.sets[TRACKER].band[0].max_abs_hz, p.sets[TRACKER].band[1].max_abs_hz);
        }
        // Two blank lines end a data set for gnuplot. The plot commands pick a pass by its index,
        // which is its position in reports, so each pass must end this way.
        std::fprintf(d, "\n\n");
    }
    std::fclose(d);
    FILE* g = create(gp);
    if (!g) return 1;
    // The axis ranges are fixed: a cycle of more than 30 s, an interval above 526, would fall off
    // the right edge. Both axes are logarithmic, so an error of 0 could not be drawn.
    std::fprintf(g,
        "set terminal pngcairo size 1100,480 font ',10'\n"
        "set output '%s'\n"
        "set multiplot layout 1,2 title 'Largest tracking error, delivery every second: the driver (solid) and a one-second tracker (dashed)'\n"
        "set logscale xy\nset grid\nset key top left Left reverse spacing 0.9\nset xrange [1:30]\nset yrange [10:30000]\n"
        "set xlabel 'driver update cycle, /ui + 20 ticks (s)'\nset ylabel 'largest error (Hz)'\n"
        "set xtics (1,2,5,10,23)\n",
        png.c_str());
    // Used in turn, so a fifth pass gets the first colour again and is told apart by its title
    // alone. The dashed tracker line takes the same colour as its pass.
    const char* colours[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd"};
    for (int panel = 0; panel < 2; ++panel) {
        // The first panel shows index 1, which reads data columns 3 and 5; the second shows index
        // 0 and columns 2 and 4. These follow from band + 2 and band + 4 in the plot command.
        int band = panel == 0 ? 1 : 0;   // band 2 on the left
        std::fprintf(g, "set title 'band %d (%s)'\nplot ", band + 1, band ? "downlink" : "uplink, /it");
        // Writes one plot command that spans all passes, with a comma before each but the first
        // and the line end after the loop. The empty file name in the second half means the same
        // data file again to gnuplot.
        for (size_t i = 0; i < reports.size(); ++i)
            std::fprintf(g,
                "%s'%s' index %zu using 1:%d with linespoints lw 2 pt 7 lc rgb '%s' title '%s, %s UTC, %.3f MHz', "
                "'' index %zu using 1:%d with lines dt 2 lc rgb '%s' notitle",
                i ? ", " : "", dat.c_str(), i, band + 2, colours[i % 4], reports[i].ps.name.c_str(),
                reports[i].ps.rise_utc.substr(0, 16).c_str(), reports[i].ps.band_hz[band] / 1e6, i, band + 4,
                colours[i % 4]);
        std::fprintf(g, "\n");
    }
    std::fprintf(g, "unset multiplot\n");
    // Closing writes out what is still buffered, so it has to come before gnuplot reads the
    // script; the data file was closed above for the same reason.
    std::fclose(g);
    std::string cmd = "gnuplot '" + gp + "'";
    // Needs gnuplot to be found by the shell. A nonzero status covers both a missing program and a
    // failed script; the data and script files stay in the work directory, and the message names
    // the script so that it can be run by hand.
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "accuracy: gnuplot failed (%s)\n", gp.c_str());
        return 1;
    }
    std::printf("wrote %s and %s (%zu passes)\n", md.c_str(), png.c_str(), reports.size());
    return 0;
}
