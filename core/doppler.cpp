// The raw Doppler shift of a band and its per-band linear estimator.
// Outside calc_doppler's save/restore bracket everything is integer
// arithmetic, so the rest of a work pass never touches floating-point state.
#include "core/doppler.h"
#include "core/fpushift.h"
#include "core/softmul.h"
#include "core/state.h"
#include "platform/cpu.h"
#include "core/context.h"

// Only the coprocessor path does floating-point work, so only it takes the
// save and restore bracket. The software path is integer arithmetic on the
// bits of the double and calls no floating-point support: putting the
// installation's vectors in place for it would protect nothing, and would
// show an interrupt handler that uses the foreground's support the wrong
// ones meanwhile; the foreground's vectors stay as they are.
int16_t calc_doppler(uint16_t band)
{
    uint8_t coproc = st.numcoflag;
    if (coproc) fnsave();

    // Interrupts are held off while the 8 bytes move, so a delivery from a
    // timer tick (a pass started from the idle hook runs with the timer's
    // interrupts coming) cannot leave half of one range rate and half of
    // the next. rr_flag tells of a copy into rr_in that this pass
    // interrupted; the range rate used before is kept then.
    irq_disable();
    if (*(volatile uint8_t*)&st.rr_flag == 0) {
        // Two 32-bit halves each way; interrupts are off, nothing moves.
        uint32_t in[2], was[2];
        __builtin_memcpy(in, st.rr_in, sizeof in);
        __builtin_memcpy(was, st.range_rate, sizeof was);
        __builtin_memcpy(st.range_rate, in, sizeof in);
        // A new value, not merely a new delivery: a predictor that repeats
        // its last value has told nothing new (the estimator's bound in calc).
        if ((in[0] ^ was[0]) | (in[1] ^ was[1])) st.rr_mark = *(volatile uint32_t*)&st.tcount;
        st.rr_used_tick = *(volatile uint32_t*)&st.rr_tick;
    }
    irq_enable();
    uint32_t hz = st.base_freq[band];
    st.dop_hz = coproc ? fpu_shift(hz, st.range_rate) : soft_shift(hz, st.range_rate);

    if (coproc) frstor();
    return st.dop_hz;
}

int16_t sat16(int32_t v)
{
    return v > 32767 ? (int16_t)32767 : v < -32768 ? (int16_t)-32768 : (int16_t)v;
}

// dop_delta * elapsed / dop_ticks. The product is formed in 64 bits and
// held to +-(2^31 - 1), so the 32-bit division cannot overflow; no ticks,
// no extrapolation.
int16_t extrapolate(int16_t delta, int32_t elapsed, int16_t ticks)
{
    if (ticks == 0) return 0;
    int64_t p = (int64_t)delta * elapsed;
    int32_t product = p > 0x7FFFFFFF ? 0x7FFFFFFF : p < -0x7FFFFFFF ? -0x7FFFFFFF : (int32_t)p;
    return sat16(product / ticks);
}

void calc(uint16_t band)
{
    int16_t raw = calc_doppler(band);
    st.doppler[band] = raw;

    if (st.lastdoppler[band] == 0) {     // first use
        st.dop_mark[band] = raw;
        st.lastdoppler[band] = raw;
    }
    st.dop_diff[band] = sat16(raw - st.lastdoppler[band]);
    st.lastdoppler[band] = raw;

    uint32_t now = *(volatile uint32_t*)&st.tcount;
    uint32_t since = now - st.tick_mark[band];
    if (st.dop_diff[band] == 0) {
        // The slope is trusted for twice the span it was measured over,
        // counted from the last new range rate. When the predictor has told
        // nothing new for longer (it has stopped, or it repeats its value
        // after a one-off jump) the raw shift is sent as it is, as holding
        // the last value would, until it changes again. While deliveries
        // bring new values the bound never cuts in, not even where the raw
        // shift stands still on the flat top of a pass's Doppler curve.
        if (now - st.rr_mark <= 2u * (uint32_t)(uint16_t)st.dop_ticks[band])
            st.doppler[band] = raw + extrapolate(st.dop_delta[band], (int32_t)since,
                                                 st.dop_ticks[band]);
    } else {
        // A slope over more than 32767 ticks is taken over 32767: the
        // 16-bit count must not wrap into a negative or zero divisor.
        st.dop_ticks[band] = since > 32767u ? (int16_t)32767 : (int16_t)since;
        st.dop_delta[band] = sat16(raw - st.dop_mark[band]);
        st.tick_mark[band] = now;
        st.dop_mark[band] = raw;
    }

    st.freq[band] = corrected(band, st.doppler[band]);
}

uint32_t corrected(uint16_t band, int32_t shift)
{
    // Band 1 as a transmit frequency (/it) takes the shift the other way:
    // what the satellite is to hear on base must be sent below it while the
    // satellite approaches.
    if (band == BAND1 && st.itflag == 1) return st.base_freq[band] - (uint32_t)shift;
    return st.base_freq[band] + (uint32_t)shift;
}
