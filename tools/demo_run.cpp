#include "tools/demo_run.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include "bench/host/harness.h"
#include "tools/predpass.h"

namespace fs = std::filesystem;
using namespace passmodel;

namespace demo {

options with_bands(const options& o, const pass& ps)
{
    options out = o;
    if (!out.f1_hz) out.f1_hz = ps.band_hz[0];
    if (!out.f2_hz) out.f2_hz = ps.band_hz[1];
    return out;
}

// Band 1 is the uplink: /it corrects it as a transmit frequency, so that
// the satellite receives band 1's base frequency.
std::string command_line(const options& o)
{
    return "/f1=" + std::to_string(o.f1_hz) + " /f2=" + std::to_string(o.f2_hz) + " /it /ba=2 /ui=" +
           std::to_string(o.interval) + (o.ft ? " /ft=" + std::to_string(o.ft) : "") +
           (o.speed ? " /sp=" + std::to_string(o.speed) : "");
}

static std::string freq_cmd(uint32_t hz)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "FA00%09u;", hz);
    return buf;
}

std::vector<std::string> expected_startup(const options& o)
{
    return {"IF;", "DC0;", "MD4;", "FN0;", freq_cmd(o.f1_hz), "DC1;", "MD4;", "FN0;", freq_cmd(o.f2_hz)};
}

using bench::pit_divisor;

double tick_tolerance(uint16_t speedup)
{
    // Two ticks, and what 40 ms of the emulator's serial and scheduling
    // jitter come to at the tick rate of the run.
    return 2.0 + 0.040 * bench::pit_ticks_per_s(speedup);
}

static hostpass::settings host_settings(const options& o)
{
    hostpass::settings s;
    s.base_hz[0] = o.f1_hz;
    s.base_hz[1] = o.f2_hz;
    s.bflag = 2;
    s.interval = o.interval;
    s.numcoflag = 1;   // DOSBox always has a coprocessor
    s.ft = o.ft;
    s.itflag = 1;      // as command_line() gives /it
    return s;
}

// Frequency commands of a command list, with the band their DC selected.
static std::vector<told> frequencies(const std::vector<bench::TrxCommand>& cmds)
{
    std::vector<told> out;
    int band = -1;
    for (const auto& c : cmds) {
        const std::string& t = c.text;
        if (t.size() == 4 && t.compare(0, 2, "DC") == 0) band = t[2] - '0';
        else if (t.size() == 14 && (t.compare(0, 2, "FA") == 0 || t.compare(0, 2, "FB") == 0) && band >= 0 && band < 2) {
            told x;
            x.ms = c.ms;
            x.band = (uint8_t)band;
            x.hz = (uint32_t)std::strtoul(t.substr(4, 9).c_str(), nullptr, 10);
            out.push_back(x);
        }
    }
    return out;
}

outcome run(const options& given)
{
    outcome r;
    std::string error;
    if (!load(given.pass, r.ps, error)) {
        r.problem = error;
        return r;
    }
    const options o = with_bands(given, r.ps);
    r.band_hz[0] = o.f1_hz;
    r.band_hz[1] = o.f2_hz;
    // Tick 0 on a tick of the table: the truth at every tick is then the
    // propagator's own.
    double from = on_grid(r.ps, std::isnan(o.from_s) ? rise_s(r.ps) - 10.0 : o.from_s);
    double to = std::isnan(o.to_s) ? set_s(r.ps) + 1.0 : o.to_s;
    if (to <= from) {
        r.problem = "the stretch of the pass is empty";
        return r;
    }
    if (from < first_s(r.ps) || to > last_s(r.ps)) {
        r.problem = "the stretch reaches beyond the pass table";
        return r;
    }
    r.t_first = from;
    // The predictor runs from the clock setting on; the wait covers the
    // stretch from there.
    predpass::clock clk;
    const double clock_s = std::isnan(o.clock_s) ? std::max(from - 120.0, first_s(r.ps) + 1.0) : o.clock_s;
    if (o.predictor && !predpass::clock_at(r.ps, clock_s, clk, error)) {
        r.problem = error;
        return r;
    }
    if (o.predictor && clock_s < first_s(r.ps)) {
        r.problem = "the clock is set before the pass table begins";
        return r;
    }
    r.wait_ticks = (int64_t)std::ceil((to - (o.predictor ? clock_s : from)) * TICKS_PER_S);
    uint32_t count = (uint32_t)(r.wait_ticks / o.period + 3);
    if (!o.predictor && count > 4000) {
        r.problem = "more range rates than the partner holds (4000); use a longer period";
        return r;
    }
    std::vector<double> schedule;
    if (!o.predictor) schedule = schedule_values(r.ps, from, o.period, (uint16_t)count);
    r.command_line = command_line(o);
    r.source = o.predictor ? "PELLUMAR.COM from " + r.ps.satellite + "'s element set (epoch " + r.ps.tle_epoch +
                                 "), the DOS clock set to " + predpass::setclock_args(clk)
                           : "PARTNER.COM replaying the pass table every " + std::to_string(o.period) + " ticks";

    // The bench.
    bench::StationOptions so;
    so.cycles = "max";
    if (!o.work_dir.empty()) {
        fs::create_directories(o.work_dir);
        so.trx.log_path = o.work_dir + "/trx.log";
        write_truth(o.work_dir + "/truth.csv", r.ps, o.predictor ? on_grid(r.ps, clock_s) : from, r.wait_ticks,
                    o.f1_hz, o.f2_hz);
    }
    double wall = (double)r.wait_ticks / bench::pit_ticks_per_s(o.speedup);
    so.timeout_s = o.timeout_s ? o.timeout_s : (int)wall + 40;
    bench::Station station("demo", so);
    for (const char* t : {"SEREXT", "SINTROVA", "PROBE"}) station.tool(t);
    station.tool(o.predictor ? "PELLUMAR" : "PARTNER");
    if (o.predictor) station.tool("SETCLOCK");
    if (!station.trx().listening()) r.problem = "the transceiver simulator cannot listen";
    if (o.predictor) {
        // As a station loads them: predictor, extension, driver.
        FILE* f = std::fopen((station.folder() + "/SAT.TLE").c_str(), "wb");
        const std::string text = predpass::element_set(r.ps);
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) r.problem = "cannot write SAT.TLE";
        if (f) std::fclose(f);
        station.line("SETCLOCK " + predpass::setclock_args(clk));
        station.step("PM", "PELLUMAR.COM " + predpass::options(r.ps, "SAT.TLE"));
        station.step("SEREXT", "SEREXT.COM 1");
    } else {
        if (!write_schedule(station.folder() + "/PASS.BIN", o.period, schedule)) r.problem = "cannot write PASS.BIN";
        station.step("SEREXT", "SEREXT.COM 1");
        station.step("PARTNER", "PARTNER.COM PASS.BIN");
    }
    station.step("SINTROVA", "SINTROVA.COM " + r.command_line);
    // The status block is switched on by poking its switch rather than by a
    // command, which would restart the update cycle at an unknown tick.
    station.poke("dflag", 0, {1, 0});
    if (pit_divisor(o.speedup)) station.line("PROBE PIT " + bench::hex(pit_divisor(o.speedup)));
    station.line("PROBE WAIT " + std::to_string(r.wait_ticks));
    station.screen_dump("FINAL");
    station.peek("TCOUNT", "tcount");
    if (o.predictor) station.line("PROBE TICKS > BIOSTICK.OUT");
    if (pit_divisor(o.speedup)) station.line("PROBE PIT 0");
    station.line("PROBE WAIT 3");   // let the last bytes leave the port
    if (!station.missing().empty()) r.problem = "missing: " + station.missing();
    if (!r.problem.empty()) return r;

    auto res = station.go();
    r.folder = station.folder();
    bench::copy_results(station.folder(), o.work_dir);
    if (res.timed_out) {
        r.problem = "DOSBox did not finish within " + std::to_string(so.timeout_s) + " s";
        return r;
    }
    if (o.predictor && station.status("PM") != 0) {
        r.problem = "PELLUMAR.COM did not install: " + station.out("PM");
        return r;
    }
    if (station.status("SINTROVA") != 0) {
        r.problem = "SINTROVA.COM did not install: " + station.out("SINTROVA");
        return r;
    }
    r.overrun = station.overrun();
    auto cmds = station.trx().commands();
    size_t n0 = std::min(cmds.size(), expected_startup(o).size());
    r.startup.assign(cmds.begin(), cmds.begin() + (long)n0);
    r.tracking.assign(cmds.begin() + (long)n0, cmds.end());
    auto want = expected_startup(o);
    r.startup_ok = r.startup.size() == want.size();
    for (size_t i = 0; r.startup_ok && i < want.size(); ++i) r.startup_ok = r.startup[i].text == want[i];
    r.dos_ticks = station.peeked_le("TCOUNT");
    const uint32_t bios_end = o.predictor ? (uint32_t)std::strtoul(station.out("BIOSTICK").c_str(), nullptr, 10) : 0;
    if (o.predictor && bios_end < (uint32_t)r.dos_ticks) {
        r.problem = "no BIOS count read after the pass";
        return r;
    }
    bench::Screen scr = station.screen("FINAL");
    for (int row = 0; row < 4; ++row) r.status[row] = scr.valid() ? scr.text(4 + row, 58, 18) : "";
    if (!o.work_dir.empty()) {
        fs::remove_all(station.folder());   // its copy is in work_dir
        r.folder.clear();
    }

    // The host run of the same pass. The partner's first delivery wakes the
    // driver, so the driver's tick 1 is the partner's tick 0; should the
    // emulator have let a tick fall between the two, the next phases are
    // tried. The bench kept running for a few ticks after it read tcount,
    // so the host runs on a little longer: DOSBox's commands must be the
    // host's, in order, and must include every one the host sent up to
    // the tick the bench read.
    int64_t nticks = r.dos_ticks > 0 ? r.dos_ticks : r.wait_ticks;
    // The predictor's deliveries, from the BIOS count read just after
    // tcount: the driver's tick 1 is the count of its first delivery, give
    // or take the tick that may have fallen between the two readings.
    const int64_t phases[] = {0, -1, 1, -2, 2};
    for (int64_t phase : phases) {
        if (!o.predictor && phase < 0) continue;
        uint32_t first = 0;
        if (o.predictor) {
            first = (uint32_t)((int64_t)bios_end - nticks + 1 + phase);
            schedule = predpass::deliveries(r.ps, clk, first, (size_t)(nticks + 400));
            // Every tick from the first delivery to the last (the satellite
            // set, the predictor stops).
            size_t k = 0;
            while (k < schedule.size() && !std::isnan(schedule[k])) ++k;
            schedule.resize(k);
        }
        hostpass::run h = hostpass::drive(host_settings(o), schedule, o.predictor ? 1 : o.period,
                                          o.predictor ? 0 : phase, nticks + 400);
        size_t due = 0;
        while (due < h.command_ticks.size() && h.command_ticks[due] <= nticks) ++due;
        size_t n = std::min(h.commands.size(), r.tracking.size());
        size_t i = 0;
        while (i < n && h.commands[i] == r.tracking[i].text) ++i;
        bool same = i == r.tracking.size() && i >= due && due > 0;
        if (phase == 0 || same) {
            r.host = h;
            r.partner_phase = o.predictor ? 0 : phase;
            r.first_count = first;
            r.compared = i;
            r.same_commands = same;
            r.first_difference.clear();
            if (!same) {
                if (i < n && i < r.tracking.size())
                    r.first_difference = "command " + std::to_string(i) + ": DOSBox \"" + r.tracking[i].text +
                                         "\", host \"" + h.commands[i] + "\"";
                else
                    r.first_difference = "DOSBox gave " + std::to_string(r.tracking.size()) +
                                         " tracking commands, the host " + std::to_string(due) + " by tick " +
                                         std::to_string(nticks);
            }
        }
        if (same) break;
    }
    // Only what both runs sent counts from here on.
    while (!r.host.sends.empty() && r.host.sends.back().tick > nticks) r.host.sends.pop_back();

    r.t_first = o.predictor ? predpass::pass_time(r.ps, clk, r.first_count)
                            : from + (double)r.partner_phase / TICKS_PER_S;

    // Host sends, and DOSBox's frequency commands placed on driver ticks
    // through the straight line that best maps the transceiver's clock onto
    // the host's ticks: its offset takes up the start-up and the serial
    // transfer, its slope the emulator's clock running a little off the
    // nominal tick rate (a few parts in ten thousand).
    for (const auto& s : r.host.sends) {
        told x;
        x.tick = s.tick;
        x.band = s.band;
        x.hz = s.hz;
        r.host_told.push_back(x);
    }
    r.dos_told = frequencies(r.tracking);
    size_t n = std::min(r.dos_told.size(), r.host_told.size());
    double nominal = bench::pit_ticks_per_s(o.speedup);
    double a = 0, b = nominal / 1000.0;   // tick = a + b * ms
    if (n >= 2) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (size_t i = 0; i < n; ++i) {
            double x = (double)r.dos_told[i].ms, y = (double)r.host_told[i].tick;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        double den = (double)n * sxx - sx * sx;
        if (den > 0) b = ((double)n * sxy - sx * sy) / den;
        a = (sy - b * sx) / (double)n;
    } else if (n == 1) {
        a = (double)r.host_told[0].tick - b * (double)r.dos_told[0].ms;
    }
    r.tick_rate = b * 1000.0;
    r.nominal_tick_rate = nominal;
    for (size_t i = 0; i < r.dos_told.size(); ++i) {
        double est = a + b * (double)r.dos_told[i].ms;
        r.dos_told[i].tick = (int64_t)std::llround(est);
        if (i >= n) continue;
        r.tick_deviation.push_back(est - (double)r.host_told[i].tick);
        r.max_tick_deviation = std::fmax(r.max_tick_deviation, std::fabs(r.tick_deviation.back()));
    }
    for (auto* list : {&r.dos_told, &r.host_told})
        for (auto& x : *list)
            x.truth_hz = true_freq_hz(r.ps, x.band, x.band ? o.f2_hz : o.f1_hz, tick_time(r.t_first, x.tick - 1));

    // Accuracy above the horizon, as the transceiver in DOSBox held it.
    hostpass::run held;
    for (size_t i = 0; i < r.dos_told.size(); ++i) {
        const told& x = r.dos_told[i];
        uint32_t hold = i < n ? r.host.sends[i].hold_hz : x.hz;
        held.sends.push_back({x.tick, x.band, x.hz, hold});
    }
    std::stable_sort(held.sends.begin(), held.sends.end(),
                     [](const hostpass::sent& a, const hostpass::sent& b) { return a.tick < b.tick; });
    int64_t first = std::max<int64_t>(1, (int64_t)std::ceil((rise_s(r.ps) - r.t_first) * TICKS_PER_S) + 1);
    int64_t last = std::min<int64_t>(nticks, (int64_t)std::floor((set_s(r.ps) - r.t_first) * TICKS_PER_S) + 1);
    for (uint8_t b = 0; b < 2; ++b)
        r.acc[b] = hostpass::measure(held, r.ps, r.t_first, b, b ? o.f2_hz : o.f1_hz, first, last);
    return r;
}

}  // namespace demo
