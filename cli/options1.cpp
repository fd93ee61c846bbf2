// Installation options: each accepted word writes the installer's own driver
// state, which becomes the resident state when the driver goes resident.
#include "cli/options.h"
#include "cli/args.h"
#include "cli/fast_option.h"
#include "core/basefreq.h"
#include "core/state.h"
#include "runtime/num.h"

// Options without a value; a value given to them is ignored.
static bool apply_flag(uint16_t key)
{
    switch (key) {
    case keycode('b', '&'): st.bflag = 2; break;
    case keycode('b', '1'): st.bflag = 0; break;
    case keycode('b', '2'): st.bflag = 1; break;
    case keycode('b', '0'): st.bflag = 3; break;
    case keycode('c', 'o'): st.attr = 0x4E00; break;
    case keycode('m', 'o'): st.attr = 0x0700; break;
    case keycode('d', '1'): st.d_bnd = BAND1; break;
    case keycode('d', '2'): st.d_bnd = BAND2; break;
    case keycode('i', 'n'): st.invflag = 1; break;
    case keycode('n', 'i'): st.invflag = 0; break;
    case keycode('i', 't'): st.itflag = 1; break;
    case keycode('n', 'u'): st.uflag = 0; break;
    case keycode('u', 'p'): st.uflag = 1; break;
    default: return false;
    }
    return true;
}

// A base frequency that the driver would refuse later is refused here:
// no number, 0, or too near 0 or 2^32 for the shift (the IF offset is
// only worked out after all options, from these same frequencies).
static bool set_band_freq(int b, const char* value)
{
    const uint32_t hz = dec_freq(value);
    if (!base_ok(hz, 0, 0)) return false;
    st.base_freq[b] = hz;
    st.freq[b] = hz;
    st.old_freq[b] = hz;
    return true;
}

// An IF is what the rig is sent for the band's base frequency at
// installation, so it is read as a frequency (a minus sign is no IF) and
// refused where no frequency may be sent. 0 is none, and so is a value
// that is no number, which reads as 0 as every number does.
static bool set_if(int b, const char* value)
{
    const uint32_t hz = dec_freq(value);
    if (!if_ok(hz) || (!hz && dec_mod32(value) != 0)) return false;
    st.IF[b] = hz;
    return true;
}

// Options with a value. Numbers are read modulo 2^32 and narrowed to the
// field's width; frequencies are read as such.
static bool apply_value(uint16_t key, const char* value)
{
    const uint32_t n = dec_mod32(value);
    switch (key) {
    case keycode('b', 'a'):
        // The status display indexes its four band letters with bflag.
        if ((uint16_t)n > 3) return false;
        st.bflag = (int16_t)n;
        break;
    case keycode('d', 'a'): st.com.databits = (uint8_t)n; break;
    case keycode('p', 'o'): st.com.port = (uint8_t)n; break;
    case keycode('s', 't'): st.com.stopbits = (uint8_t)n; break;
    case keycode('p', 'a'): st.com.parity = value[0]; break;
    // The speed field is 32 bits wide but the option takes a signed 16-bit
    // number: 32768 and above come out negative.
    case keycode('s', 'p'): st.com.speed = (int16_t)n; break;
    case keycode('f', '1'): return set_band_freq(0, value);
    case keycode('f', '2'): return set_band_freq(1, value);
    case keycode('i', '1'): return set_if(0, value);
    case keycode('i', '2'): return set_if(1, value);
    case keycode('m', 'm'): st.mode[0] = (int16_t)n; break;
    case keycode('m', 's'): st.mode[1] = (int16_t)n; break;
    case keycode('v', 's'): st.vfo[0] = (int16_t)n; break;
    case keycode('v', 'm'): st.vfo[1] = (int16_t)n; break;
    case keycode('u', 'i'): st.interval = (uint16_t)n; break;
    case keycode('f', 't'): st.ft = fast_ticks(value); break;
    default: return false;
    }
    return true;
}

// The fast tracking argument as given: whether the line carries it is known
// only once every option, the serial settings among them, has been seen.
static const char* fast_arg;

int16_t options1(const char* arg)
{
    optword w;
    if (!split_word(arg, w) || !w.key) return reject(arg);
    if (w.key[0] == '?') help();
    const uint16_t key = word_key(w);
    if (apply_flag(key)) return 0;
    // A key that takes a value but has none is rejected like an unknown one.
    if (w.value && apply_value(key, w.value)) {
        if (key == keycode('f', 't')) fast_arg = arg;
        return 0;
    }
    return reject(arg);
}

int16_t options1_done()
{
    if (fast_fits(st.ft, &st.com)) return 0;
    const uint16_t ticks = st.ft;
    st.ft = 0;
    return fast_refused(fast_arg, ticks, &st.com);
}
