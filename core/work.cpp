// The work pass: at most one pending command, then one phase of the 21-phase
// update cycle. Phase 0 computes, shows and sends band 2, phase 20 band 1;
// phases 1 to 19 and the time between cycles only compare and count, so
// the pass that runs on most timer ticks stays a few instructions long.
#include "core/work.h"
#include "core/basefreq.h"
#include "core/commands.h"
#include "core/display.h"
#include "core/doppler.h"
#include "core/fast.h"
#include "core/state.h"
#include "core/trx.h"
#include "platform/cpu.h"
#include "core/context.h"
#include "runtime/num.h"

static const uint16_t LAST_PHASE = 20;

// freq[b] from base_freq[b] and a fresh raw shift, without the estimator.
static void recompute(uint16_t b)
{
    st.freq[b] = corrected(b, calc_doppler(b));
    st.old_freq[b] = st.freq[b];
}

// The band's shift starts again: the next computation is a first use.
static void restart_shift(uint16_t b)
{
    st.offset[b] = 0;
    st.lastdoppler[b] = 0;
    st.doppler[b] = 0;
}

// Band b afresh after a command, from its new base frequency or a fresh
// raw shift. Phase 0 computes band 2 afresh in this same pass when the
// cycle is what follows (with fast tracking set up it may not be):
// computing it here too would only lengthen the pass, so phase 0 then
// also sets what this would have (recompute_left).
static void recompute_soon(uint16_t b)
{
    if (b == BAND2 && st.upd_phase == 0 && !(st.ft && st.uflag)) st.recompute_left = 1;
    else recompute(b);
}

static void clear_offset(uint16_t b)
{
    st.base_freq[b] -= (uint32_t)st.offset[b];
    st.offset[b] = 0;
    recompute_soon(b);
}

// Makes hz band b's base frequency, if the band may take it.
static bool set_base(uint16_t b, uint32_t hz)
{
    if (!base_ok(hz, st.IF[b], st.IF_offset[b])) return false;
    st.base_freq[b] = hz;
    return true;
}

// A tuning step moves the shown band, and the other one (the other way
// with invflag), as far as bflag selects them. A step that would take a
// band's base frequency, or the frequency sent for it, where no base
// frequency may be (past 0 or 2^32, within the shift's reach of either)
// leaves that band where it is: the rig would be sent a few hertz, then a
// wrapped frequency. The offset wraps modulo 2^32 as base_freq does (no
// signed overflow, however many steps go uncleared), so base_freq - offset
// stays the base from before the steps and CMD_CLEAR_OFFSET always gives
// it back; a saturated offset would lose that.
static void tune(int32_t by)
{
    for (uint16_t b = 0; b < 2; ++b) {
        if (st.bflag != (int16_t)b && st.bflag != 2) continue;
        const uint32_t d = (uint32_t)(b != st.d_bnd && st.invflag ? -by : by);
        if (set_base(b, st.base_freq[b] + d)) st.offset[b] = (int32_t)((uint32_t)st.offset[b] + d);
    }
}

// The tuning steps of codes 10h to 15h, in order.
static const int16_t STEPS[6] = {-10, 10, -100, 100, -1000, 1000};

static void execute(uint8_t code)
{
    st.step = 0;
    // The steps, and the codes that differ only in a band or a flag's
    // value, each take one path.
    if ((uint8_t)(code - CMD_DOWN_10) <= CMD_UP_1000 - CMD_DOWN_10) st.step = STEPS[code - CMD_DOWN_10];
    else switch (code) {
    case CMD_CLEAR_OFFSET:
        if (st.bflag == 0 || st.bflag == 2) clear_offset(BAND1);
        if (st.bflag == 1 || st.bflag == 2) clear_offset(BAND2);
        break;
    case CMD_TOGGLE_UPDATE: st.uflag = !st.uflag; st.osflag = 0; break;
    case CMD_TOGGLE_DISPLAY_BAND: st.d_bnd = !st.d_bnd; break;
    case CMD_SET_BASE_FREQ: {
        // Only the bytes the last text gave, read with interrupts off so
        // that a new text cannot replace it half way; a text that is no
        // frequency the band can take leaves the band as it was.
        uint16_t b = st.d_bnd;
        irq_disable();
        const uint32_t hz = dec_freq(st.bf_str, st.bf_len);
        irq_enable();
        if (!set_base(b, hz)) break;
        recompute_soon(b);
        restart_shift(b);
        break;
    }
    case CMD_RESYNC_BAND1:
    case CMD_RESYNC_BAND2: {
        const uint16_t b = (uint16_t)(code - CMD_RESYNC_BAND1);
        recompute_soon(b);
        restart_shift(b);
        break;
    }
    case CMD_DISPLAY_ON:
    case CMD_DISPLAY_OFF: st.dflag = code == CMD_DISPLAY_ON; break;
    case CMD_TOGGLE_OS: st.osflag = !st.osflag; st.uflag = 0; break;
    case CMD_NEXT_UPDATE_BAND: st.bflag = (int16_t)((st.bflag + 1) & 3); break;
    case CMD_TOGGLE_INVERT: st.invflag = !st.invflag; st.bflag = 0; break;
    case CMD_UPDATE_BAND1:
    case CMD_UPDATE_BAND2:
    case CMD_UPDATE_BOTH: st.bflag = (int16_t)(code - CMD_UPDATE_BAND1); break;
    // The forced updates share one sequence, each code entering it later.
    case CMD_FORCE_A: st.base1flag = 1; st.forceflag = 1; [[fallthrough]];
    case CMD_FORCE_B: st.base2flag = 1; st.forceflag = 1; [[fallthrough]];
    case CMD_FORCE_C: st.base1flag = 1; st.bothflag = 1; [[fallthrough]];
    case CMD_FORCE_D: st.base2flag = 1; st.bothflag = 1; [[fallthrough]];
    case CMD_FORCE_OS: if (st.osflag) st.forceflag = 1; break;
    default: break;
    }
    if (st.step) tune(st.step);
    // Only now, with every effect in place: a configuring instance that
    // sees 0 relies on them. The command also starts a cycle at once.
    st.upd_command = 0;
    st.icount = st.interval;
}

static int sends_run() { return st.uflag || st.forceflag; }

// Fast tracking takes the place of the cycle while updating is continuous.
// A cycle under way ends first, and the forced updates keep the cycle's
// meaning: a cycle that one of them asks for runs as it would without fast
// tracking, and fast tracking goes on after it.
static bool fast_now()
{
    return st.ft && st.uflag && st.upd_phase == 0 &&
           !(st.forceflag | st.base1flag | st.base2flag | st.bothflag);
}

static void phase_band2()
{
    st.upd_phase = 1;
    calc(BAND2);
    // What the command's recompute would have set, from the same raw shift
    // (band 2 always takes the shift as it is).
    if (st.recompute_left) {
        st.old_freq[BAND2] = st.base_freq[BAND2] + (uint32_t)(int32_t)st.dop_hz;
        st.recompute_left = 0;
    }
    display(st.d_bnd);
    if (sends_run() && (st.bflag == 1 || st.bflag == 2 || st.base2flag || st.bothflag))
        update(BAND2, st.base2flag);
}

static void phase_band1()
{
    st.upd_phase = 0;
    if (sends_run() && (st.bflag == 0 || st.bflag == 2 || st.base1flag || st.bothflag)) {
        calc(BAND1);
        if (st.d_bnd == BAND1) display(BAND1);
        update(BAND1, st.base1flag);
        st.base1flag = 0;
    }
    st.forceflag = 0;
    st.base2flag = 0;
    st.bothflag = 0;
    st.icount = 0;
}

// The update cycle's part of a pass while it only compares and counts:
// nothing between cycles, the next phase in phases 1 to 19. False when
// something is to be computed, shown or sent (or a phase is out of range,
// which ends the cycle). Inline in both of its callers: the hook's light
// pass must stay as short as it is.
[[gnu::always_inline]] static inline bool cycle_counts()
{
    if (*(volatile uint16_t*)&st.icount < st.interval) return true;
    uint16_t phase = st.upd_phase;
    if (phase == 0 || phase >= LAST_PHASE) return false;
    st.upd_phase = (uint16_t)(phase + 1);
    return true;
}

// The rest of a pass, after the command, while it only compares and
// counts: the cycle's, or nothing in fast tracking between two sends and
// two refreshes of the display.
static bool only_counts()
{
    if (fast_now()) return fast_idle();
    return cycle_counts();
}

void sintrova_work()
{
    xerror_save();
    // The rest of a block the serial extension took only in part, then an
    // update owed since the line was busy.
    if (st.tx_len | st.tx_owed) trx_pending();
    // Read once: the service interrupt may store a newer code meanwhile.
    uint8_t code = *(volatile uint8_t*)&st.upd_command;
    if (code) execute(code);
    if (fast_now()) {
        if (!fast_idle()) fast_step();
    } else if (!cycle_counts()) {
        if (st.upd_phase == 0) phase_band2();
        else phase_band1();   // 20, or a phase out of range: end the cycle
    }
    xerror_restore();
}

uint32_t work_light()
{
    if (*(volatile uint8_t*)&st.upd_command || st.tx_len || st.tx_owed) return 0;
    return only_counts();
}
