/*
 * Judges a finished soak run from its collected logs. One part reads the file-work lines into
 * windows; another checks the transceiver's commands and extracts the tracking frequencies. The
 * update count then takes a window and those frequencies, maps their times onto the window's ticks
 * and compares the gaps with the cycle. The window's host times and settings must be set by the
 * caller, as the parser fills in only ticks and figures.
 */
#include "tools/soak_check.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace soak {

static const uint32_t BIOS_TICKS_PER_DAY = 0x1800B0;
static const size_t EXAMPLES = 10;

// Values are scanned into locals first, so a line that matches only in part leaves the window
// unchanged.
bool parse_log_line(const std::string& line, window& w)
{
    unsigned long t0, t1, rounds, bytes, errors, mismatches;
    if (std::sscanf(line.c_str(), "begin %lu", &t0) == 1) {
        w.t0 = (uint32_t)t0;
        return true;
    }
    if (std::sscanf(line.c_str(), "FILEWORK: ticks %lu to %lu, rounds %lu, bytes %lu, errors %lu, mismatches %lu",
                    &t0, &t1, &rounds, &bytes, &errors, &mismatches) == 6) {
        w.t0 = (uint32_t)t0;
        w.t1 = (uint32_t)t1;
        w.rounds = (uint32_t)rounds;
        w.bytes = (uint32_t)bytes;
        w.errors = (uint32_t)errors;
        w.mismatches = (uint32_t)mismatches;
        w.finished = true;
        return true;
    }
    return false;
}

// Across midnight, 1573000 to 60 gives 60 + 1573040 - 1573000 = 100 ticks.
uint32_t bios_span(uint32_t t0, uint32_t t1) { return t1 >= t0 ? t1 - t0 : t1 + BIOS_TICKS_PER_DAY - t0; }

static std::string printable(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c >= 32 && c < 127) {
            out += (char)c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

command_counts check_commands(const std::vector<bench::TrxCommand>& cmds, const std::vector<uint32_t> bases[2],
                              uint32_t max_shift_hz, std::vector<freq_sent>* sends)
{
    command_counts c;
    size_t tracking = 0;   // index of the first command after the start-up
    // Each later "FN" overwrites the index, so the last one counts. With no "FN" at all, tracking
    // starts at the first command.
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].exact && cmds[i].text.compare(0, 2, "FN") == 0) {
            size_t j = i + 1;
            while (j < cmds.size() && cmds[j].text[0] != 'F') ++j;
            tracking = j + 1;
        }
    int band = -1;
    for (size_t i = 0; i < cmds.size(); ++i) {
        const auto& cmd = cmds[i];
        ++c.commands;
        // A malformed command is counted and skipped, leaving the selected band as it was.
        if (!cmd.exact) {
            ++c.malformed;
            std::string e = printable(cmd.text);
            if (c.examples.size() < EXAMPLES && std::find(c.examples.begin(), c.examples.end(), e) == c.examples.end())
                c.examples.push_back(e);
            continue;
        }
        const std::string& t = cmd.text;
        if (t[0] == 'D') {
            band = t[2] - '0';
        } else if (t[0] == 'F' && t.size() == 14) {
            if (band < 0) {
                ++c.unbanded;
                continue;
            }
            // The frequency is the eleven digits after the two-letter prefix.
            uint32_t hz = (uint32_t)std::strtoull(t.substr(2, 11).c_str(), nullptr, 10);
            ++c.freq[band];
            bool near = false;
            // The smaller value is subtracted from the larger because unsigned subtraction would
            // wrap.
            for (uint32_t b : bases[band]) near = near || (hz > b ? hz - b : b - hz) <= max_shift_hz;
            if (!near) ++c.off_band;
            // Off-band frequencies are passed on too, since they still show that an update
            // arrived.
            if (sends && i >= tracking) sends->push_back({cmd.ms, band, hz});
        }
    }
    return c;
}

update_counts count_updates(const window& w, const std::vector<freq_sent>& sends, uint32_t cycle_ticks,
                            uint32_t settle_ticks, double latency_ticks)
{
    update_counts u;
    // A window whose begin or end was never seen yields all zeros rather than a guess.
    if (w.begin_ms < 0 || w.end_ms <= w.begin_ms || !cycle_ticks) return u;
    double span = (double)bios_span(w.t0, w.t1);
    if (span <= 0) return u;
    double per_ms = span / (double)(w.end_ms - w.begin_ms);
    auto tick_of = [&](int64_t ms) { return (double)(ms - w.begin_ms) * per_ms; };
    const double cycle = cycle_ticks;
    // The window's edges are known to the host's polling of the log file
    // (a few milliseconds), the sends to the line's latency and the
    // emulator's jitter: the latency, a few ticks and a tenth of a cycle.
    const double slack = latency_ticks + 4.0 + cycle / 10.0;

    for (int band = 0; band < 2; ++band) {
        bool covered = w.bflag == 2 || w.bflag == band;
        // With updating on, sends count from the very start; with it off, only those after the
        // settling time do.
        double from = w.updating ? 0.0 : (double)settle_ticks;
        std::vector<double> at;
        for (const auto& s : sends)
            if (s.band == band && s.ms >= w.begin_ms && s.ms <= w.end_ms && tick_of(s.ms) >= from)
                at.push_back(tick_of(s.ms));
        if (!w.updating) {
            u.while_off += (int64_t)at.size();
            continue;
        }
        if (!covered) {
            u.extra += (int64_t)at.size();
            continue;
        }
        // Whole cycles in an edge stretch once the slack is taken off. With a cycle of 56 and a
        // latency of 2, the slack is 11.6, so 130 ticks hold 2 cycles.
        auto whole = [&](double stretch) { return stretch > slack ? (int64_t)std::floor((stretch - slack) / cycle) : 0; };
        // With no send to measure from, the whole window is one stretch and everything due in it
        // is lost.
        if (at.empty()) {
            int64_t n = whole(span);
            u.due += n;
            u.lost += n;
            continue;
        }
        int64_t lost = whole(at.front()) + whole(span - at.back());
        // The added one is the first send itself, which no gap accounts for.
        int64_t due = lost + 1;
        for (size_t i = 1; i < at.size(); ++i) {
            // With a cycle of 56, a gap of 168 gives 3 due and 2 lost; a gap of 20 rounds to 0 and
            // is extra. The next gap is measured from the extra send.
            double k = std::round((at[i] - at[i - 1]) / cycle);
            if (k < 1) {
                ++u.extra;
                continue;
            }
            due += (int64_t)k;
            lost += (int64_t)k - 1;
        }
        u.due += due;
        u.lost += lost;
    }
    return u;
}

std::vector<std::string> lines_with(const std::string& text, const std::string& key, size_t* count, size_t keep)
{
    std::vector<std::string> out;
    size_t n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.find(key) == std::string::npos) continue;
        // Counted before the limit applies, so the number covers matches that are not kept.
        ++n;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (out.size() < keep) out.push_back(l);
    }
    if (count) *count = n;
    return out;
}

}  // namespace soak
