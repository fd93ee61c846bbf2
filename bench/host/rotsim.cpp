/*
 * Simulates a two-axis rotor controller behind a loopback line. Received bytes go from run to
 * RotModel::feed, which first turns the axes up to the arrival time, then cuts the bytes into
 * lines and passes them to execute; that sets new targets, builds answers and logs the line. The
 * model has no clock or lock of its own: RotSim supplies scaled time and guards the model with
 * mu_, since callers read it while the line's thread feeds it.
 */
#include "bench/host/rotsim.h"
#include "bench/host/process.h"
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

bool digits_only(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "d.d": 1 to 3 whole digits, one decimal.
bool tenths(const std::string& s, double* v)
{
    size_t dot = s.find('.');
    // "180.0" has its dot at 3 and size 5, so it passes; ".5", "1234.0" and "12.34" do not.
    if (dot == std::string::npos || dot < 1 || dot > 3 || s.size() != dot + 2) return false;
    std::string w = s.substr(0, dot), f = s.substr(dot + 1);
    if (!digits_only(w) || !digits_only(f)) return false;
    *v = std::stoi(w) + std::stoi(f) / 10.0;
    return true;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        // Skips the empty pieces that leading or repeated blanks would give.
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return w;
}

std::string fmt(const char* f, double a, double b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

double toward(double pos, double to, double step)
{
    // Within one step of the target the result is the target itself, so an axis cannot overshoot:
    // from 10 with step 3, a target of 20 gives 13 and a target of 12 gives 12.
    if (to > pos + step) return pos + step;
    if (to < pos - step) return pos - step;
    return to;
}

}  // namespace

void RotModel::advance(double at)
{
    if (at <= t) return;
    // At 6 degrees a second, half a second allows 3 degrees on each axis.
    double step = speed * (at - t);
    az = toward(az, to_az, step);
    el = toward(el, to_el, step);
    t = at;
}

std::string RotModel::execute(const std::string& line)
{
    RotLine rec{t, line, false, to_az, to_el};
    std::string answer;
    if (proto == RotProto::gs232) {
        // Every command is answered with a CR, one that returns data with
        // the data and CR LF; a command not understood with "?>".
        if (line.size() == 8 && line[0] == 'W' && line[4] == ' ' && digits_only(line.substr(1, 3)) &&
            digits_only(line.substr(5, 3))) {
            // "W180 045" gives 180 and 45. If either is out of range, both targets stay and the
            // answer is "?>".
            double a = std::stoi(line.substr(1, 3)), e = std::stoi(line.substr(5, 3));
            if (a <= range && e <= max_el) {
                to_az = a;
                to_el = e;
                rec.ok = true;
            }
        } else if (line == "S") {
            // Stops the turn by making the present position the target.
            to_az = az;
            to_el = el;
            rec.ok = true;
        } else if (line == "C2") {
            // Adding 0.5 and taking the floor rounds halves up; "%.0f" alone would take 44.5 to
            // the even 44.
            answer = fmt("AZ=%03.0f  EL=%03.0f\r\n", std::floor(az + 0.5), std::floor(el + 0.5));
            rec.ok = true;
        }
        if (!rec.ok) answer = "?>";
        answer += "\r";
    } else {
        // Commands are words; a query is answered with the command and its
        // value, the words of one line's answers on one line.
        std::vector<std::string> w = words(line);
        rec.ok = !w.empty();
        // Targets are gathered here and taken over only if the whole line is good: "AZ100.0 XX"
        // moves nothing. Queries on such a line are still answered.
        double a = to_az, e = to_el;
        for (const std::string& x : w) {
            double v;
            if (x == "AZ") answer += (answer.empty() ? "" : " ") + fmt("AZ%.1f", az, 0);
            else if (x == "EL") answer += (answer.empty() ? "" : " ") + fmt("EL%.1f", el, 0);
            else if (x == "SA") a = az;
            else if (x == "SE") e = el;
            else if (x.size() > 2 && x.compare(0, 2, "AZ") == 0 && tenths(x.substr(2), &v) && v <= range) a = v;
            else if (x.size() > 2 && x.compare(0, 2, "EL") == 0 && tenths(x.substr(2), &v) && v <= max_el) e = v;
            else rec.ok = false;
        }
        if (rec.ok) {
            to_az = a;
            to_el = e;
        }
        if (!answer.empty()) answer += "\n";
    }
    // Filled in last, so the log shows the targets in force after the line, unchanged if it was
    // refused.
    rec.az = to_az;
    rec.el = to_el;
    log.push_back(rec);
    return answer;
}

std::string RotModel::feed(const std::string& bytes, double at)
{
    // Must come before the parsing: the time already passed belongs to the old target.
    advance(at);
    std::string out;
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!pending.empty()) out += execute(pending);   // an empty line is no command
            pending.clear();
        } else {
            // Kept between calls, so a command split over two segments is still read whole.
            pending += c;
        }
    }
    return out;
}

int RotModel::malformed() const
{
    int n = 0;
    for (const RotLine& l : log) n += !l.ok;
    return n;
}

double sky_angle(double az1, double el1, double az2, double el2)
{
    const double d = M_PI / 180;
    double c = std::sin(el1 * d) * std::sin(el2 * d) + std::cos(el1 * d) * std::cos(el2 * d) * std::cos((az1 - az2) * d);
    // Rounding can push c slightly past 1 for equal directions, where acos would give NaN.
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / d;
}

void rotor_sky(double raz, double rel, double* az, double* el)
{
    // Past the zenith the antenna faces the other way: rotor 30/120 is sky 210/60. The fmod folds
    // the overlap of a 450 degree range, so 400 becomes 40.
    if (rel > 90) {
        *az = std::fmod(raz + 180, 360);
        *el = 180 - rel;
    } else {
        *az = std::fmod(raz, 360);
        *el = rel;
    }
}

RotSim::RotSim(const RotSimOptions& opt) : opt_(opt)
{
    model_.proto = opt.proto;
    model_.speed = opt.speed;
    model_.range = opt.range;
    model_.az = model_.to_az = opt.start_az;
    model_.el = model_.to_el = opt.start_el;
    // Comes last because the new thread may use the model at once.
    line_.start(opt.port, [this] { run(); });
}

double RotSim::now() const
{
    // With time_scale 10, 2 wall seconds are 20 model seconds.
    return line_.elapsed_ns() * 1e-9 * opt_.time_scale;
}

std::vector<RotLine> RotSim::lines() const
{
    std::lock_guard<std::mutex> lk(mu_);
    return model_.log;
}

void RotSim::position(double at, double* az, double* el)
{
    std::lock_guard<std::mutex> lk(mu_);
    // Asking for the position moves the model on, hence the lock and the non-const method.
    model_.advance(at);
    *az = model_.az;
    *el = model_.el;
}

void RotSim::run()
{
    FILE* logf = opt_.log_path.empty() ? nullptr : std::fopen(opt_.log_path.c_str(), "w");
    size_t logged = 0;
    PeerHandler peer;
    peer.bytes = [&](const char* data, size_t n, bool*) {
        std::lock_guard<std::mutex> lk(mu_);
        // The time is read under the lock, in the same order as the feeds.
        std::string answer = model_.feed(std::string(data, n), now());
        // Since logged outlives each call, a line is written once, however many a segment
        // completes.
        for (; logf && logged < model_.log.size(); logged++) {
            const RotLine& l = model_.log[logged];
            std::fprintf(logf, "%.3f %s %s\n", l.t, l.ok ? "ok" : "BAD", l.text.c_str());
        }
        if (logf) std::fflush(logf);
        return opt_.silent ? std::string() : answer;
    };
    serve_peers(line_, peer);
    if (logf) std::fclose(logf);
}

}  // namespace bench
