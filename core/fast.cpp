// Fast tracking. The rig holds each frequency until the band's next send,
// so the frequency sent is the one expected half way through that hold.
// The slope is measured between deliveries of the range rate (the service
// interrupt notes the tick of each), not between computations, so it does
// not depend on how the sends fall between deliveries. When deliveries
// stop, the slope runs on for at most two delivery periods past the last
// one; after that the last delivered shift is held, as without an
// estimator.
//
// The status display keeps a cadence of its own, about once a second, in a
// pass that sends nothing where it can, so that no pass does both.
#include "core/fast.h"
#include "core/display.h"
#include "core/doppler.h"
#include "core/state.h"
#include "core/trx.h"

void fast_calc(uint16_t band, uint16_t hold)
{
    int16_t raw = calc_doppler(band);
    uint32_t at = st.rr_used_tick;
    if (!st.fd_have[band] || at != st.fd_tick[band]) {
        // A delivery this band has not seen yet: a new slope from the last.
        if (st.fd_have[band]) {
            uint32_t dt = at - st.fd_tick[band];
            if (dt > 0 && dt <= 32767u) {
                st.fd_dshift[band] = sat16((int32_t)raw - st.fd_shift[band]);
                st.fd_dt[band] = (int16_t)dt;
                st.fd_have[band] = 2;
            }
        } else {
            st.fd_have[band] = 1;
        }
        st.fd_shift[band] = raw;
        st.fd_tick[band] = at;
    }
    int32_t shift = raw;
    if (st.fd_have[band] == 2) {
        uint32_t now = *(volatile uint32_t*)&st.tcount;
        uint32_t ahead = now + hold / 2u - at;
        if (ahead <= 2u * (uint32_t)st.fd_dt[band] + hold)
            shift += extrapolate(st.fd_dshift[band], (int32_t)ahead, st.fd_dt[band]);
    }
    st.doppler[band] = sat16(shift);
    st.freq[band] = corrected(band, st.doppler[band]);
}

static bool display_due(uint32_t now) { return now - st.ft_shown >= FAST_DISPLAY_TICKS; }

static void show(uint32_t now)
{
    st.ft_shown = now;
    display(st.d_bnd);
}

void fast_step()
{
    uint32_t now = *(volatile uint32_t*)&st.tcount;
    int16_t sel = st.bflag;
    bool turn = now - st.ft_last >= st.ft && sel >= 0 && sel <= 2;
    if (!turn) {
        if (display_due(now)) show(now);
        return;
    }
    // A display overdue by a whole period goes with the send: with ft = 1
    // every pass is a band's turn.
    if (display_due(now - FAST_DISPLAY_TICKS)) show(now);
    st.ft_last = now;
    uint16_t band = (uint16_t)sel;
    uint16_t hold = st.ft;
    if (sel == 2) {
        band = st.ft_band;
        st.ft_band = (uint16_t)(band ^ 1);
        hold = (uint16_t)(2 * st.ft);
    }
    fast_calc(band, hold);
    track(band);
}
