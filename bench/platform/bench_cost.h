// Pass-cost measurement for the bench: a timer-interrupt hook in front of
// the BIOS handler that reads the processor's cycle counter on entry and on
// return, and a foreground loop that counts what each tick leaves over.
// In DOSBox at a fixed cycle count (normal core, cputype pentium_slow for
// the counter) one cycle is one instruction, each rep step one more.
#pragma once
#include <stdint.h>
#include "platform/asmlink.h"
#include "platform/farmem.h"

// One timer tick as the hook saw it, with two 16-bit words of the driver
// (upd_phase and upd_command, say) as they were on entry and on return.
struct CostRec {
    uint32_t cycles;         // INT 08h entry to its return, everything chained included
    uint32_t loops;          // foreground loop iterations since the previous tick
    uint32_t serial;         // of `cycles`, those inside INT 14h (the serial extension)
    uint16_t a_before, a_after;
    uint16_t b_before, b_after;
    uint8_t pad[12];
};
static_assert(sizeof(CostRec) == 32, "record layout of the hook");

enum : uint16_t { COST_MAX_RECS = 1024 };

extern "C" {
// The hooks (INT 08h, INT 14h) and what they chain to. The INT 14h hook
// adds the cycles of every call it passes on to the tick's record.
void bench_cost_isr8();
void bench_cost_isr14();
extern FarAddr cost_chain, cost_chain14;
// Where the driver's two words lie (segment, offsets); segment 0 reads
// nothing.
extern uint16_t cost_seg, cost_off_a, cost_off_b;
// Records made so far and how many to make; cost_done is set at the last.
extern uint16_t cost_n, cost_max;
extern uint8_t cost_done;
extern CostRec cost_rec[COST_MAX_RECS];
// Runs the foreground loop (three instructions an iteration) until the
// hook has made its last record.
void cost_loop();
// Cycles from just before an INT 64h with AX, DX = SI = dx_si to just
// after it, interrupts disabled until the handler enables them; with
// `issue` 0 the same instructions without the interrupt (the overhead).
ASM_LINK uint32_t cost_int64(uint32_t ax, uint32_t dx_si, uint32_t issue);
}
