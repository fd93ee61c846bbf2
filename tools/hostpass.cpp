#include "tools/hostpass.h"
#include <cmath>
#include <cstring>
#include "core/doppler.h"
#include "core/state.h"
#include "core/work.h"
#include "platform/host/pc.h"

namespace hostpass {

// `st` is constant-initialised, so this copy taken during dynamic
// initialisation holds the load-time values.
static const drvstate pristine = st;

// What a rig makes of the command stream: DCn; selects the band that the
// following frequency command sets.
struct listener {
    run* out;
    std::string partial;
    int band = -1;
    int64_t tick = 0;

    void feed(const uint8_t* p, uint16_t n)
    {
        for (uint16_t i = 0; i < n; ++i) {
            char c = (char)p[i];
            if (c == ';') {
                command(partial + ";");
                partial.clear();
            } else if (c > ' ' && c < 0x7F) {
                partial += c;   // fill bytes (spaces, zeros) are no part of a command
            }
        }
    }

    void command(const std::string& cmd)
    {
        out->commands.push_back(cmd);
        out->command_ticks.push_back(tick);
        if (cmd.size() == 4 && cmd.compare(0, 2, "DC") == 0 && (cmd[2] == '0' || cmd[2] == '1')) {
            band = cmd[2] - '0';
        } else if (cmd.size() == 14 && (cmd.compare(0, 4, "FA00") == 0 || cmd.compare(0, 4, "FB00") == 0) &&
                   band >= 0) {
            uint32_t hz = (uint32_t)std::strtoul(cmd.substr(4, 9).c_str(), nullptr, 10);
            // The same computation held, not extrapolated: the raw shift of
            // the range rate this computation used.
            double rr;
            std::memcpy(&rr, st.range_rate, 8);
            double shift = std::trunc(-(double)st.base_freq[band] * rr);
            uint32_t hold = corrected((uint16_t)band, (int32_t)shift);
            out->sends.push_back({tick, (uint8_t)band, hz, hold});
        }
    }
};

run drive(const settings& s, const std::vector<double>& schedule, uint16_t period, int64_t partner_tick0,
          int64_t nticks)
{
    run r;
    listener rig;
    rig.out = &r;

    st = pristine;
    pc::reset();
    pc::s.image_base = &st;
    for (int b = 0; b < 2; ++b) st.base_freq[b] = st.freq[b] = st.old_freq[b] = s.base_hz[b];
    st.bflag = s.bflag;
    st.interval = s.interval;
    st.numcoflag = s.numcoflag;
    st.ft = s.ft;
    st.itflag = s.itflag;
    st.screen = far_addr(0xB800, 0);
    st.dflag = 1;
    st.isTSRflag = 1;

    // The serial-BIOS extension's block write: CX bytes of the buffer the
    // driver pointed ES:DI at (on the host, the last object handed to far_of).
    pc::s.int14 = [&rig](Regs& regs) {
        if (hi(regs.ax) == 0x0A) {
            rig.feed((const uint8_t*)pc::s.far_of_last, regs.cx);
        } else if (hi(regs.ax) == 0x04) {
            regs.ax = 0xAA55;
        }
    };

    int64_t partner_tick = partner_tick0;
    for (int64_t k = 1; k <= nticks; ++k, ++partner_tick) {
        // The partner's hook runs first in the timer chain; it delivers on
        // every period-th tick of its own and keeps the last value after
        // the table.
        if (partner_tick % period == 0) {
            size_t idx = (size_t)(partner_tick / period);
            if (idx < schedule.size()) {
                // As the service interrupt takes it: the value, and the
                // tick count at its arrival (the partner's hook runs before
                // the driver counts the tick).
                std::memcpy(st.rr_in, &schedule[idx], 8);
                st.rr_tick = st.tcount;
            }
        }
        ++st.icount;
        ++st.tcount;
        rig.tick = k;
        st.busyflag = 1;
        sintrova_work();
        st.busyflag = 0;
    }
    for (int row = 0; row < 4; ++row) r.status[row] = pc::screen_text((uint16_t)(4 + row), 58, 18);
    pc::s.int14 = nullptr;
    return r;
}

std::vector<uint32_t> held_per_tick(const run& r, uint8_t band, int64_t nticks, bool hold_baseline)
{
    std::vector<uint32_t> held((size_t)nticks + 1, 0);
    uint32_t now = 0;
    size_t i = 0;
    for (int64_t k = 1; k <= nticks; ++k) {
        for (; i < r.sends.size() && r.sends[i].tick <= k; ++i)
            if (r.sends[i].band == band) now = hold_baseline ? r.sends[i].hold_hz : r.sends[i].hz;
        held[(size_t)k] = now;
    }
    return held;
}

accuracy measure(const run& r, const passmodel::pass& ps, double t_first, uint8_t band, uint32_t base_hz,
                 int64_t from_tick, int64_t to_tick)
{
    accuracy a;
    auto drv = held_per_tick(r, band, to_tick, false);
    auto hold = held_per_tick(r, band, to_tick, true);
    double sum = 0, hold_sum = 0;
    for (int64_t k = std::max<int64_t>(from_tick, 1); k <= to_tick; ++k) {
        if (drv[(size_t)k] == 0) {
            ++a.unset_ticks;
            continue;
        }
        double truth = passmodel::true_freq_hz(ps, band, base_hz, passmodel::tick_time(t_first, k - 1));
        double e = (double)drv[(size_t)k] - truth, h = (double)hold[(size_t)k] - truth;
        a.max_abs_hz = std::fmax(a.max_abs_hz, std::fabs(e));
        a.hold_max_abs_hz = std::fmax(a.hold_max_abs_hz, std::fabs(h));
        sum += e * e;
        hold_sum += h * h;
        ++a.ticks;
    }
    if (a.ticks) {
        a.rms_hz = std::sqrt(sum / (double)a.ticks);
        a.hold_rms_hz = std::sqrt(hold_sum / (double)a.ticks);
    }
    return a;
}

}  // namespace hostpass
