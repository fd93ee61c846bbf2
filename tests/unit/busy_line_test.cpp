// Both bands updated over a line that carries less than is due, or that
// stops for a while and then goes on: the bands share what reaches the rig
// (at most two to one either way over any minute), and once the line has
// caught up each band's newest frequency reaches the rig within two of the
// band's own update periods.
//
// The line is the serial extension's transmit ring: `ring` bytes, of which
// `rate` leave for the rig before each pass (none while the rig is
// stalled). A frequency command has reached the rig when its last byte has
// left the ring.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/state.h"
#include "core/work.h"
#include "platform/host/pc.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

namespace {

const uint32_t MINUTE = 1092;        // passes: 18.2 ticks a second
const uint32_t UPDATE_BYTES = 22;    // "DCn;MDn;" and "FA...;"
const uint32_t STALL_AT = 2 * MINUTE;

struct Tracking {
    const char* name;
    uint16_t interval;               // /ui, for the update cycle
    uint16_t ft;                     // /ft, 0: the update cycle
};

// Passes between two updates of one band.
uint32_t band_period(const Tracking& m) { return m.ft ? 2u * m.ft : std::max<uint32_t>(m.interval, 1) + 20u; }

struct Send {
    int band;
    uint32_t decided;                // the pass that built the command
    uint32_t arrived;                // the pass before which its last byte left the ring
};

struct LineRun {
    std::vector<Send> sends;
    uint32_t passes = 0;
    int64_t caught_up = -1;          // first pass after the stall with nothing waiting
    size_t garbage = 0;
};

LineRun run_line(const Tracking& m, uint32_t rate, uint32_t stall, uint32_t ring)
{
    state_reset();
    fake::Serial& f = fake::install();
    st.screen = far_addr(0xB800, 0);
    st.isTSRflag = 1;
    st.bflag = 2;
    st.interval = m.interval;
    st.ft = m.ft;

    LineRun r;
    r.passes = STALL_AT + stall + 5 * MINUTE;
    std::vector<size_t> left(r.passes), written(r.passes);
    size_t queued = 0, gone = 0;
    for (uint32_t p = 0; p < r.passes; ++p) {
        const bool stalled = p >= STALL_AT && p < STALL_AT + stall;
        size_t out = std::min<size_t>(queued, stalled ? 0 : rate);
        queued -= out;
        gone += out;
        left[p] = gone;
        if (r.caught_up < 0 && p >= STALL_AT + stall && !queued && !st.tx_len && !(st.tx_owed & 3)) r.caught_up = p;
        f.tx_room = ring - queued;
        // A new range rate at every tick, so that every update carries a
        // new frequency.
        double rr = 1e-7 * (1 + p % 97);
        ++st.tcount;
        ++st.icount;
        std::memcpy(st.rr_in, &rr, 8);
        st.rr_tick = st.tcount;
        const size_t before = f.wire.size();
        sintrova_work();
        queued += f.wire.size() - before;
        written[p] = f.wire.size();
    }
    r.garbage = f.garbage.size();

    // The commands on the wire, each frequency with the band selected
    // before it.
    auto pass_of = [&](const std::vector<size_t>& v, size_t bytes) {
        return (uint32_t)(std::lower_bound(v.begin(), v.end(), bytes) - v.begin());
    };
    const std::string& w = f.wire;
    int band = -1;
    size_t start = 0, dc_at = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] != ';') continue;
        if (w[start] == 'D') {
            band = w[start + 2] - '0';
            dc_at = start;
        } else if (w[start] == 'F') {
            r.sends.push_back({band, pass_of(written, dc_at + 1), pass_of(left, i + 1)});
        }
        start = i + 1;
    }
    return r;
}

// The first minute in which one band got more than twice what the other
// got, as text; empty when there is none. Every minute of the run counts
// in which the line kept moving: a minute that takes in part of the stall
// holds only what the last few passes carried (the command that was on the
// line when it stopped, then the two owed updates), too few to share.
std::string unfair_minute(const LineRun& r, uint32_t stall)
{
    std::vector<uint32_t> count[2] = {std::vector<uint32_t>(r.passes + 1), std::vector<uint32_t>(r.passes + 1)};
    for (const Send& s : r.sends)
        if (s.arrived < r.passes && (s.band == 0 || s.band == 1)) ++count[s.band][s.arrived + 1];
    for (int b = 0; b < 2; ++b)
        for (uint32_t p = 1; p <= r.passes; ++p) count[b][p] += count[b][p - 1];
    for (uint32_t t = 0; t + MINUTE <= r.passes; ++t) {
        if (stall && t < STALL_AT + stall && t + MINUTE > STALL_AT) continue;
        uint32_t a = count[0][t + MINUTE] - count[0][t];
        uint32_t b = count[1][t + MINUTE] - count[1][t];
        if (std::max(a, b) > 2 * std::min(a, b))
            return "passes " + std::to_string(t) + " to " + std::to_string(t + MINUTE) + ": band 1 " +
                   std::to_string(a) + ", band 2 " + std::to_string(b);
    }
    return "";
}

// From the pass at which the line has caught up on: the first pass at which
// a band's newest frequency took longer than `bound` passes to reach the
// rig (the next command built for it at that pass or later arrived later),
// as text; empty when there is none.
std::string late_frequency(const LineRun& r, uint32_t bound)
{
    for (int b = 0; b < 2; ++b) {
        std::vector<Send> mine;
        for (const Send& s : r.sends)
            if (s.band == b) mine.push_back(s);
        size_t next = 0;
        for (uint32_t t = (uint32_t)r.caught_up; t + bound < r.passes; ++t) {
            while (next < mine.size() && mine[next].decided < t) ++next;
            if (next == mine.size() || mine[next].arrived > t + bound)
                return "band " + std::to_string(b + 1) + " at pass " + std::to_string(t) + ": " +
                       (next == mine.size() ? std::string("never sent")
                                            : "arrived at " + std::to_string(mine[next].arrived));
        }
    }
    return "";
}

TEST(BusyLine, BandsShareTheLineAndCatchUpAfterAStall)
{
    const Tracking modes[] = {
        {"update cycle /ui=0", 0, 0},
        {"update cycle /ui=18", 18, 0},
        {"fast tracking /ft=1", 0, 1},
        {"fast tracking /ft=5", 0, 5},
    };
    for (const Tracking& m : modes)
        for (uint32_t ring : {16u, 1023u})
            for (uint32_t stall : {0u, 300u, 2000u})
                for (uint32_t rate = 0; rate <= 8; ++rate) {
                    SCOPED_TRACE(testing::Message() << m.name << ", ring " << ring << ", " << rate
                                                    << " bytes a pass, stalled for " << stall << " passes");
                    LineRun r = run_line(m, rate, stall, ring);
                    EXPECT_EQ(r.garbage, 0u);
                    EXPECT_EQ(unfair_minute(r, stall), "");
                    // Where the line carries more than both bands' updates,
                    // it catches up after the stall, and from then on no
                    // band waits longer than two of its periods.
                    const uint32_t period = band_period(m);
                    if (rate * period > 2 * UPDATE_BYTES) {
                        ASSERT_GE(r.caught_up, 0) << "the line never caught up";
                        EXPECT_EQ(late_frequency(r, 2 * period), "");
                    }
                }
}

}  // namespace
