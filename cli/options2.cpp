// Configuring instance: changes a resident copy in place. Values are stored
// straight into its state; everything else is posted as a command code into
// its one-entry command slot, and the resident copy's next work pass executes
// it and clears the slot.
#include "cli/options.h"
#include "cli/args.h"
#include "cli/fast_option.h"
#include "core/basefreq.h"
#include "core/commands.h"
#include "core/state.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/slot.h"
#include "runtime/str.h"

// The resident copy's upd_command, base_freq, mode and uflag, and its fast
// tracking interval and line settings.
FarAddr cmd_ptr, bf_ptr, mm_ptr, uflag_ptr, ft_ptr, com_ptr;

// A value longer than this cuts the key to its first character, so that no
// option matches.
static const uint16_t VALUE_MAX = 10;

bool waitcmd() { return slot_cleared(cmd_ptr); }

// One byte store: a work pass sees the old code or the new one.
static void post(uint8_t code) { far_wr8(cmd_ptr, code); }

// A frequency the resident copy must not take (no number, 0, or one that
// its shift or its IF offset could wrap past 0 or 2^32) is refused before
// anything is stored or posted.
static int16_t set_base_freq(const char* arg, int b, const char* value)
{
    const uint32_t hz = dec_freq(value);
    const uint32_t if_hz = far_rd32(far_of(bf_ptr.seg, &st.IF[b]));
    const int32_t if_offset = (int32_t)far_rd32(far_of(bf_ptr.seg, &st.IF_offset[b]));
    if (!base_ok(hz, if_hz, if_offset)) return reject(arg);
    // One 32-bit store, so that no work pass sends half of the new value;
    // made before the resync is posted, so the pass that executes it sees it.
    far_wr32(far_add(bf_ptr, (uint16_t)(4 * b)), hz);
    post(b == 0 ? CMD_RESYNC_BAND1 : CMD_RESYNC_BAND2);
    if (waitcmd())
        out_printf("Base frequency %c is now %s\n", (char)('1' + b), value);
    else
        out_str("Sintrova not responding to frequency change");
    // Sent whatever became of the resync; a resync still pending is replaced.
    post(b == 0 ? CMD_FORCE_A : CMD_FORCE_B);
    waitcmd();
    return 0;
}

static void select_bands(uint16_t n)
{
    static const uint8_t code[3] = {CMD_UPDATE_BAND1, CMD_UPDATE_BAND2, CMD_UPDATE_BOTH};
    if (n > 2) return;   // no band command for it: nothing posted
    post(code[n]);
    waitcmd();
}

// The resident copy's fast tracking, checked against its own line: one
// 16-bit store, which a work pass sees whole.
static int16_t set_fast(const char* arg, const char* value)
{
    const uint16_t ticks = fast_ticks(value);
    com_params line;
    for (uint16_t i = 0; i < sizeof line; ++i) ((uint8_t*)&line)[i] = far_rd8(far_add(com_ptr, i));
    if (!fast_fits(ticks, &line)) return fast_refused(arg, ticks, &line);
    far_wr16(ft_ptr, ticks);
    return 0;
}

static int16_t reject_key(const char* arg, const char* key)
{
    out_printf("Error in parameter: %s %s\n", arg, key);
    return 1;
}

int16_t options2(const char* arg)
{
    optword w;
    if (!split_word(arg, w) || !w.key) return reject(arg);
    if (w.value && str_len(w.value) > VALUE_MAX) w.key[1] = 0;
    const char* v = w.value;
    switch (w.key[0]) {
    case 'b':
        if (w.key[1] != 'a' || !v) return reject(arg);
        select_bands((uint16_t)dec_mod32(v));
        return 0;
    case 'f':
        if (w.key[1] == 't' && v) return set_fast(arg, v);
        if ((w.key[1] != '1' && w.key[1] != '2') || !v) return reject(arg);
        return set_base_freq(arg, w.key[1] - '1', v);
    case 'm':
        if ((w.key[1] != 'm' && w.key[1] != 's') || !v) return reject(arg);
        // One 16-bit store; no command: the mode is read at the next update.
        far_wr16(far_add(mm_ptr, w.key[1] == 'm' ? 0 : 2), (uint16_t)dec_mod32(v));
        return 0;
    case 'u':
        if (w.key[1] != 'p') return reject_key(arg, w.key);
        post(CMD_TOGGLE_UPDATE);
        waitcmd();
        return 0;
    default:
        return reject_key(arg, w.key);
    }
}
