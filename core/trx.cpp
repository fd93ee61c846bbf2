// Transceiver commands of the tracking loop: a band update is one block with
// the band selection and the mode, then one with the frequency. Nothing is
// read back from the rig.
//
// The serial extension's block write tells how many bytes it took: with its
// transmit ring full (a slow line, a stalled port) it takes part of a block
// or nothing. What it did not take goes out first, at the next pass, before
// any new block, so the rig never gets a cut command or two commands run
// together. An update that finds the line still busy is not queued: the
// band is marked owed, and once the line is free it gets one update with
// the frequency it has then. With both bands owed the one not sent last
// goes first: a line that frees more slowly than updates fall due then
// carries the bands in turn, however their turns fall against its pace.
#include "core/trx.h"
#include "core/basefreq.h"
#include "core/state.h"
#include "platform/digits.h"
#include "runtime/str.h"
#include "serial/serial.h"

// Digits of the frequency field: FA/FB take eleven, so a nine-digit
// frequency reads "00" and its nine digits, and a ten-digit one still fits.
static const uint16_t FREQ_DIGITS = 11;
static const uint16_t FREQ_CMD_LEN = 2 + FREQ_DIGITS + 1;

uint16_t mode_cmd(char* buf, int16_t mode)
{
    // The modes the rig has a command for: 1 to 4 and 7.
    if ((uint16_t)(mode - 1) > 3u && mode != 7) return 0;
    buf[0] = 'M';
    buf[1] = 'D';
    buf[2] = (char)('0' + mode);
    buf[3] = ';';
    return 4;
}

uint16_t conv_freq(char* cmdbuf, uint32_t hz, int16_t band)
{
    int16_t vfo = st.vfo[band];
    if (vfo != 0 && vfo != 1) return 0;
    cmdbuf[0] = 'F';
    cmdbuf[1] = vfo ? 'B' : 'A';
    // A 32-bit number has at most ten digits, so the field always starts
    // with a zero.
    cmdbuf[2] = '0';
    dec10(cmdbuf + 3, hz);
    cmdbuf[FREQ_CMD_LEN - 1] = ';';
    cmdbuf[FREQ_CMD_LEN] = 0;
    return FREQ_CMD_LEN;
}

// Writes n bytes at p. What the extension does not take is kept, followed
// by the m bytes at q that belong after it; true when it took everything.
// p may be tx_rest itself: the copy runs forward, onto lower addresses.
static bool send(const char* p, uint16_t n, const char* q, uint16_t m)
{
    uint16_t took = comwrite(st.com.port, p, n);
    if (took >= n) {
        st.tx_len = 0;
        return true;
    }
    n = (uint16_t)(n - took);
    mem_copy(st.tx_rest, p + took, n);
    mem_copy(st.tx_rest + n, q, m);
    st.tx_len = (uint16_t)(n + m);
    return false;
}

bool trx_flush() { return !st.tx_len || send(st.tx_rest, st.tx_len, nullptr, 0); }

// The frequency to send: the chosen one less the IF offset. 0 when that is
// no frequency for the rig: zero, or wrapped past 0 or 2^32 on the way
// (the shift or the IF offset taken from a base frequency near either end).
// freq[band] lies within the 16-bit shift of base_freq[band], so the sign
// of their distance tells which way a wrap would have gone. With an IF the
// rig is sent the IF plus the distance from the base frequency at
// installation, IF_offset + IF; the offset alone may itself have wrapped
// (a 2.4 GHz band with a 144 MHz IF), so the sum is taken whole, and the
// IF, a frequency, is unsigned.
static uint32_t freq_to_send(uint16_t band, uint16_t use_base)
{
    uint32_t base = st.base_freq[band];
    uint32_t f = use_base ? base : st.freq[band];
    int32_t shift = (int32_t)(f - base);
    if (shift > 0 ? f < base : f > base) return 0;
    const int32_t ifo = st.IF_offset[band];
    const uint32_t fi = st.IF[band];
    // Without an IF, f - ifo: a positive offset must leave something, a
    // negative one must not carry past 2^32.
    if (!fi) {
        const uint32_t hz = f - (uint32_t)ifo;
        return (ifo >= 0 ? f > (uint32_t)ifo : hz >= f) ? hz : 0;
    }
    // With one, fi + f - (ifo + fi) taken whole; a sum of 0 is no frequency.
    uint32_t hz;
    return whole_sum(fi, f, (uint32_t)ifo + fi, &hz) ? hz : 0;
}

static uint8_t owed_bits(unsigned band, unsigned use_base)
{
    return (uint8_t)((1u | (use_base ? 0x10u : 0u)) << band);
}

// The band-and-mode block and, for a frequency hz that is not 0, the
// frequency command. True when the frequency command was handed over
// (whole, or in part with the rest kept to follow). An update that finds
// the line busy is owed, not queued: when the line is free the band gets
// one update with the frequency it has then, so that a band whose turn
// always comes while the other band's update is still on the line is not
// starved. The band sent now goes second the next time both are owed.
static bool send_update(unsigned band, unsigned use_base, uint32_t hz)
{
    if (!trx_flush()) {
        st.tx_owed = (uint8_t)(st.tx_owed | owed_bits(band, use_base));
        return false;
    }
    st.tx_owed = (uint8_t)(st.tx_owed & ~owed_bits(band, 1));
    st.tx_turn = (uint8_t)(1 - band);

    // A mode without a command sends the band selection alone: the rig
    // gets no byte that is not part of a command.
    char block[8];
    band_cmd(block, band);
    uint16_t n = (uint16_t)(4 + mode_cmd(block + 4, st.mode[band]));

    char cmd[FREQ_CMD_LEN + 1];
    uint16_t len = hz ? conv_freq(cmd, hz, (int16_t)band) : 0;
    // A cut first block keeps the frequency command behind its rest.
    if (send(block, n, cmd, len) && len) send(cmd, len, nullptr, 0);
    if (!len) return false;
    st.sent_hz[band] = hz;
    return true;
}

void update(uint16_t band, uint16_t use_base) { send_update(band, use_base, freq_to_send(band, use_base)); }

void track(uint16_t band)
{
    uint32_t hz = freq_to_send(band, 0);
    if (hz && hz != st.sent_hz[band]) send_update(band, 0, hz);
}

void trx_pending()
{
    if (!trx_flush()) return;
    uint16_t owed = st.tx_owed;
    if (!owed) return;
    // The band whose turn it is, if it is owed, else the other one.
    uint16_t band = st.tx_turn;
    if (!((owed >> band) & 1)) band ^= 1;
    update(band, (uint16_t)((owed >> band) & 0x10));
}
