#include "tools/soak_run.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include "bench/host/harness.h"
#include "tools/passmodel.h"

namespace fs = std::filesystem;

namespace soak {

namespace {

// The partner's table: a range rate that swings between -A and +A once
// every TABLE ticks, delivered at every tick and started again at its end.
// A is about what a low orbit gives at the horizon (7 km/s over c).
const uint16_t TABLE = 4000;
const double AMPLITUDE = 2.4e-5;
const char* const LOG_NAME = "FW.LOG";

using bench::pit_divisor;

std::vector<double> schedule()
{
    std::vector<double> v;
    for (uint16_t k = 0; k < TABLE; ++k) v.push_back(AMPLITUDE * std::sin(2.0 * M_PI * k / TABLE));
    return v;
}

size_t occurrences(const std::string& text, const std::string& key)
{
    size_t n = 0;
    for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + key.size())) ++n;
    return n;
}

// Watches the file-work log that DOSBox writes into the scenario folder and
// stamps each new line with the simulator's clock: the windows of the file
// work, and so of the driver's settings, on the clock of the commands.
class log_watch {
public:
    log_watch(const std::string& path, const bench::TrxSim& clock) : path_(path), clock_(clock)
    {
        thread_ = std::thread([this] { loop(); });
    }
    ~log_watch() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Lines seen, with the time each was first seen; read after stop().
    std::vector<std::pair<int64_t, std::string>> lines() const { return lines_; }

private:
    void loop()
    {
        size_t done = 0;   // bytes consumed
        std::string partial;
        while (!stop_) {
            std::error_code ec;
            auto size = fs::file_size(path_, ec);
            if (!ec && size > done) {
                int64_t t = clock_.now_ms();
                std::string text = bench::read_text(path_);
                if (text.size() > done) {
                    partial += text.substr(done);
                    done = text.size();
                    for (size_t e; (e = partial.find('\n')) != std::string::npos; partial.erase(0, e + 1)) {
                        std::string l = partial.substr(0, e);
                        if (!l.empty() && l.back() == '\r') l.pop_back();
                        lines_.push_back({t, l});
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }

    std::string path_;
    const bench::TrxSim& clock_;
    std::vector<std::pair<int64_t, std::string>> lines_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace

uint32_t base_of(int band, size_t round)
{
    return band == 0 ? 145800000u + (uint32_t)(round % 9) * 25000u : 435000000u + (uint32_t)(round % 7) * 300000u;
}

std::string install_command(const options& o)
{
    return "SINTROVA /f1=" + std::to_string(base_of(0, 0)) + " /f2=" + std::to_string(base_of(1, 0)) +
           " /ba=" + std::to_string(o.bands.empty() ? 2 : o.bands[0]) + " /ui=" + std::to_string(o.interval) +
           " /sp=" + std::to_string(o.speed) + (o.fast ? " /ft=" + std::to_string(o.fast) : "");
}

outcome run(const options& o)
{
    outcome r;
    r.install_command = install_command(o);
    r.tick_rate = bench::pit_ticks_per_s(o.speedup);
    if (o.bands.empty() || o.round_minutes <= 0 || o.sim_minutes <= 0 || o.off_share < 0 || o.off_share >= 1) {
        r.problem = "bad options";
        return r;
    }
    const double sim_ticks_per_min = passmodel::TICKS_PER_S * 60.0;
    size_t rounds = (size_t)std::ceil(o.sim_minutes / o.round_minutes);
    uint32_t round_ticks = (uint32_t)std::llround(std::min(o.round_minutes, o.sim_minutes) * sim_ticks_per_min);
    uint32_t off_ticks = (uint32_t)std::llround(round_ticks * o.off_share);
    uint32_t on_ticks = round_ticks - off_ticks;

    bench::StationOptions so;
    so.cycles = o.cycles;
    if (!o.work_dir.empty()) {
        fs::create_directories(o.work_dir);
        so.trx.log_path = o.work_dir + "/trx.log";
    }
    double planned_s = rounds * round_ticks / r.tick_rate;
    // Each reconfiguring start takes a second or two of the emulator's time
    // (loading, the waits for acknowledgements); DOSBox itself takes a few.
    double overhead_s = 10.0 + rounds * (o.off_share > 0 ? 2 : 1) * 3.0;
    so.timeout_s = o.timeout_s ? o.timeout_s : (int)(2 * (planned_s + overhead_s)) + 120;
    bench::Station station("soak", so);
    for (const char* t : {"SEREXT", "PARTNER", "SINTROVA", "PROBE", "FILEWORK"}) station.tool(t);
    if (!station.trx().listening()) r.problem = "the transceiver simulator cannot listen";
    if (!passmodel::write_schedule(station.folder() + "/RATES.BIN", 1, schedule())) r.problem = "cannot write RATES.BIN";

    station.step("SEREXT", "SEREXT.COM 1");
    station.step("PARTNER", "PARTNER.COM RATES.BIN /L");
    station.step("INSTALL", r.install_command);
    if (pit_divisor(o.speedup)) station.line("PROBE PIT " + bench::hex(pit_divisor(o.speedup)));

    auto filework = [&](uint32_t ticks, bool updating, int16_t bflag) {
        station.line("FILEWORK " + std::to_string(ticks) + " " + LOG_NAME + " >> FW.OUT");
        window w;
        w.updating = updating;
        w.bflag = bflag;
        r.windows.push_back(w);
    };
    auto configure = [&](const std::string& args) {
        ++r.starts;
        station.line("SINTROVA " + args + " >> CFG.OUT");
        station.line("if errorlevel 1 echo " + std::to_string(r.starts) + ">> CFGFAIL.TXT");
    };
    filework(round_ticks, true, o.bands[0]);
    for (size_t k = 1; k < rounds; ++k) {
        int16_t ba = o.bands[k % o.bands.size()];
        std::string freqs = "/f1=" + std::to_string(base_of(0, k)) + " /f2=" + std::to_string(base_of(1, k));
        if (off_ticks) {
            configure(freqs + " /up /ba=" + std::to_string(ba));
            filework(off_ticks, false, ba);
            configure("/up");
            filework(on_ticks, true, ba);
        } else {
            configure(freqs + " /ba=" + std::to_string(ba));
            filework(round_ticks, true, ba);
        }
    }
    station.peek("TCOUNT", "tcount");
    if (pit_divisor(o.speedup)) station.line("PROBE PIT 0");
    station.line("PROBE WAIT 3");   // the last bytes leave the port
    if (!station.missing().empty()) r.problem = "missing: " + station.missing();
    if (!r.problem.empty()) return r;

    auto t_start = std::chrono::steady_clock::now();
    bench::DosboxResult res;
    std::vector<std::pair<int64_t, std::string>> seen;
    {
        log_watch watch(station.folder() + "/" + LOG_NAME, station.trx());
        res = station.go();
        watch.stop();
        seen = watch.lines();
    }
    r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count();
    r.folder = station.folder();
    bench::copy_results(station.folder(), o.work_dir);
    if (res.timed_out) r.problem = "DOSBox did not finish within " + std::to_string(so.timeout_s) + " s";
    else if (station.status("INSTALL") != 0) r.problem = "SINTROVA.COM did not install: " + station.out("INSTALL");

    // The file-work windows, in the order the batch ran them.
    size_t wi = 0;
    for (const auto& [ms, line] : seen) {
        if (wi >= r.windows.size()) break;
        window& w = r.windows[wi];
        if (!parse_log_line(line, w)) continue;
        if (line.rfind("begin", 0) == 0) {
            w.begin_ms = ms;
        } else {
            w.end_ms = ms;
            ++wi;
        }
    }
    for (const auto& w : r.windows) {
        if (!w.finished) continue;
        ++r.windows_finished;
        r.file_rounds += w.rounds;
        r.file_bytes += w.bytes;
        r.file_errors += w.errors;
        r.file_mismatches += w.mismatches;
    }
    r.file_messages = lines_with(station.file("FW.OUT"), "error:");
    if (!o.work_dir.empty()) {
        std::string text = "begin_ms end_ms t0 t1 updating bflag\n";
        for (const auto& w : r.windows)
            text += std::to_string(w.begin_ms) + " " + std::to_string(w.end_ms) + " " + std::to_string(w.t0) + " " +
                    std::to_string(w.t1) + " " + std::to_string(w.updating) + " " + std::to_string(w.bflag) + "\n";
        bench::write_text(o.work_dir + "/windows.txt", text);
    }

    // Every command the transceiver received.
    std::vector<uint32_t> bases[2];
    for (size_t k = 0; k < rounds; ++k)
        for (int b = 0; b < 2; ++b) bases[b].push_back(base_of(b, k));
    // The largest shift: the table's amplitude at the highest base (band 2
    // of round 6), and some room for the estimator.
    uint32_t max_shift = (uint32_t)std::ceil(AMPLITUDE * base_of(1, 6)) + 1500;
    std::vector<freq_sent> sends;
    r.cmds = check_commands(station.trx().commands(), bases, max_shift, &sends);
    for (const freq_sent& f : sends)
        if (f.band == 0 || f.band == 1) ++r.tracked[f.band];
    r.both_bands = std::all_of(o.bands.begin(), o.bands.end(), [](int16_t b) { return b == 2; });
    // A band update is 22 bytes (8 of band and mode, 14 of frequency) of 11
    // bits each (8 data bits, 2 stop bits). After a reconfiguring start its
    // forced updates may still go out for 21 passes, and the ring may
    // still hold a few updates: eight updates' line time is allowed.
    double update_ticks = 22 * 11.0 / o.speed * r.tick_rate;
    uint32_t settle = (uint32_t)std::ceil(21 + 8 * update_ticks);
    // Fast tracking sends a band only when its frequency has changed: no
    // schedule to count against.
    for (const auto& w : r.windows) {
        if (o.fast) continue;
        update_counts u = count_updates(w, sends, o.interval + 20u, settle, update_ticks);
        r.updates.due += u.due;
        r.updates.lost += u.lost;
        r.updates.extra += u.extra;
        r.updates.while_off += u.while_off;
    }

    std::string cfg = station.file("CFG.OUT");
    r.base_reports = occurrences(cfg, "is now");
    r.not_responding = occurrences(cfg, "not responding");
    r.rejected = occurrences(cfg, "Error in parameter");
    r.overrun_text = lines_with(res.log, "Overrun", &r.overruns);
    lines_with(station.file("CFGFAIL.TXT"), "", &r.failed_starts, 0);
    r.driver_ticks = station.peeked_le("TCOUNT");
    if (!o.work_dir.empty() && r.problem.empty()) {
        fs::remove_all(station.folder());   // its copy is in work_dir
        r.folder.clear();
    }
    return r;
}

}  // namespace soak
