// The link start-up at installation: check the serial-BIOS extension, set
// its options and the line, test the link with "IF;", then give each band
// its selection, mode, VFO and frequency, pausing after every step so the
// rig keeps up. Runs once, in the foreground, before any hook exists.
#include "resident/setupcom.h"
#include "core/state.h"
#include "core/trx.h"
#include "platform/dos.h"
#include "platform/timer.h"
#include "runtime/fmt.h"
#include "serial/serial.h"

static const uint16_t ANSWER_ROOM = 38;     // the rig's answer to "IF;"
static const uint16_t LINK_TEST_MS = 300;     // at 1200 bit/s and faster
static const int32_t LINK_TEST_BPS = 1200;
static const uint16_t STEP_MS = 50;

static void send(const char* text, uint16_t n) { comwrite(st.com.port, text, n); }

// Band selection, mode, VFO function and frequency of one band; a pause
// follows each step whether or not it sent anything, except the last one
// of the last band.
static void init_band(uint16_t band, char* freqbuf)
{
    char cmd[4];
    band_cmd(cmd, band);
    send(cmd, 4);
    pause_ms(STEP_MS);

    if (mode_cmd(cmd, st.mode[band])) send(cmd, 4);
    pause_ms(STEP_MS);

    int16_t vfo = st.vfo[band];
    if (vfo == 0) send("FN0;", 4);
    else if (vfo == 1) send("FN1;", 4);
    pause_ms(STEP_MS);

    // The configured frequency itself: no IF offset at start-up.
    uint16_t len = conv_freq(freqbuf, st.freq[band], (int16_t)band);
    if (len) send(freqbuf, len);
    if (band == 0) pause_ms(STEP_MS);
}

// The wait for the answer to "IF;". At 1200 bit/s "IF;" and the first bytes
// of an answer take under 40 ms of the 300; slower lines get the same
// margin: the wait grows as the speed falls (1.2 s at 300 bit/s, 3.3 s at
// 110), so a rig that answers is not taken for a dead link.
static uint16_t link_test_ms()
{
    int32_t bps = line_speed(&st.com);
    if (bps >= LINK_TEST_BPS) return LINK_TEST_MS;
    return (uint16_t)((int32_t)LINK_TEST_MS * LINK_TEST_BPS / bps);
}

void setupcom()
{
    int16_t port = st.com.port;
    if (ckMBBIOS(port)) {
        con_printf("MBBIOS not loaded for com port %i\n", (int)port);
        dos_exit(1);
    }
    optMBBIOS(port, 1);
    optMBBIOS(port, 4);
    comparams(&st.com);

    send("IF;", 3);
    pause_ms(link_test_ms());
    char answer[ANSWER_ROOM];
    if (comread(port, answer, ANSWER_ROOM) == 0) {
        out_printf("Serial-port link not active.  Sintrova installation halted.\n");
        dos_exit(1);
    }
    pause_ms(STEP_MS);

    char freqbuf[15];
    init_band(0, freqbuf);
    init_band(1, freqbuf);
}
