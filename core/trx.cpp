// Transceiver commands of the tracking loop: a band update is one block with
// the band selection and the mode, then one with the frequency. Nothing is
// read back; the write results are ignored (the next update resends).
#include "core/trx.h"
#include "core/state.h"
#include "serial/serial.h"

// Digits of the frequency field: FA/FB take eleven, so a nine-digit
// frequency reads "00" and its nine digits, and a ten-digit one still fits.
static const uint16_t FREQ_DIGITS = 11;
static const uint16_t FREQ_CMD_LEN = 2 + FREQ_DIGITS + 1;

void band_cmd(char* buf, uint16_t band)
{
    buf[0] = 'D';
    buf[1] = 'C';
    buf[2] = (char)('0' + band);
    buf[3] = ';';
}

uint16_t mode_cmd(char* buf, int16_t mode)
{
    // The modes the rig has a command for.
    if (mode < 1 || mode > 7 || mode == 5 || mode == 6) return 0;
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
    // The digits from the last on; a 32-bit number has at most ten, so the
    // field always starts with a zero.
    for (char* d = cmdbuf + 2 + FREQ_DIGITS; d > cmdbuf + 2;) {
        *--d = (char)('0' + hz % 10);
        hz /= 10;
    }
    cmdbuf[FREQ_CMD_LEN - 1] = ';';
    cmdbuf[FREQ_CMD_LEN] = 0;
    return FREQ_CMD_LEN;
}

void update(uint16_t band, uint16_t use_base)
{
    // A mode without a command sends the band selection alone: the rig
    // gets no byte that is not part of a command.
    char block[8];
    band_cmd(block, band);
    uint16_t n = (uint16_t)(4 + mode_cmd(block + 4, st.mode[band]));
    comwrite(st.com.port, block, n);

    uint32_t hz = (use_base ? st.base_freq[band] : st.freq[band]) - (uint32_t)st.IF_offset[band];
    char cmd[FREQ_CMD_LEN + 1];
    uint16_t len = conv_freq(cmd, hz, (int16_t)band);
    if (len) comwrite(st.com.port, cmd, len);
}
