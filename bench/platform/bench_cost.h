// Pass-cost measurement for the bench: a timer-interrupt hook in front of
// the BIOS handler that single-steps the whole interrupt and counts its
// instructions (each rep step one more), by the program they belong to; a
// hook on the serial extension's UART line that counts the interrupts that
// follow a tick; and a foreground loop that counts what each tick leaves
// over.
#pragma once
#include <stdint.h>
#include "platform/asmlink.h"
#include "platform/farmem.h"

// One timer tick as the hook saw it, with two 16-bit words of the driver
// (upd_phase and upd_command, say) as they were on entry and on return.
struct CostRec {
    uint32_t count;          // instructions from INT 08h entry to its return, everything chained included
    uint32_t loops;          // foreground loop iterations since the previous tick (not while traced)
    uint32_t serial;         // of `count`, those in the serial extension's code segment
    uint16_t a_before, a_after;
    uint16_t b_before, b_after;
    uint32_t driver;         // of `count`, those in the driver's code segment
    uint32_t extra;          // of `count`, those of one more resident program (the partner)
    uint32_t after;          // the UART interrupts after the tick, until the next one
};
static_assert(sizeof(CostRec) == 32, "record layout of the hook");

enum : uint16_t { COST_MAX_RECS = 1024, COST_LOG_MAX = 3072 };

extern "C" {
// The hooks (INT 08h, the UART's interrupt, INT 1) and what the first two
// chain to.
void bench_cost_isr8();
void bench_cost_isr_uart();
void bench_trace_isr1();
extern FarAddr cost_chain, cost_chain_uart;
// Where the driver's two words lie (segment, offsets); segment 0 reads
// nothing. The driver's segment, the serial extension's and one more
// program's are those whose instructions are counted apart.
extern uint16_t cost_seg, cost_off_a, cost_off_b, cost_seg_serial, cost_seg_extra;
// Records made so far and how many to make; cost_done is set at the last.
extern uint16_t cost_n, cost_max;
extern uint8_t cost_done;
extern CostRec cost_rec[COST_MAX_RECS];
// With cost_log_on, the instructions of the driver and the serial
// extension in the timer interrupts, in order: offset, then segment, as
// far as COST_LOG_MAX; cost_log_n of them.
extern uint8_t cost_log_on;
extern uint16_t cost_log_n;
extern uint16_t cost_log[COST_LOG_MAX][2];
// Runs the foreground loop (three instructions an iteration) until the
// hook has made its last record.
void cost_loop();
// Instructions of one INT 64h with AX, DX = SI = dx_si, from the INT to
// the handler's IRET, interrupts disabled until the handler enables them.
ASM_LINK uint32_t cost_int64(uint32_t ax, uint32_t dx_si);
}
