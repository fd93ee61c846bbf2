// PASSCOST: what each timer tick costs, the resident driver's work pass in
// it, and the driver's service interrupt, counted instruction by
// instruction (bench/platform/bench_cost.h). Results go to standard output,
// one line per tick or call.
//
//   PASSCOST REC n [a b]           records the next n ticks
//   PASSCOST CMD n phase cmd icount interval ah [al [text]]
//                                  waits until the driver is between cycles,
//                                  calls INT 64h with AH (and AL, DS:SI =
//                                  the text), records the next n ticks
//   PASSCOST SVC ah [al [text]]    one INT 64h call
//   PASSCOST CMDLOG ...            as CMD, then the driver's and the serial
//                                  extension's instructions in the recorded
//                                  ticks, in order, a line "L seg off" each
//
// Offsets (hex) in the segment of the INT 64h vector: a and b of two words
// of the driver that each tick line shows before and after the tick;
// phase, cmd, icount, interval of the driver's upd_phase, upd_command,
// icount and interval (CMD shows the first two). A tick line reads
// "count loops serial a-before a-after b-before b-after driver partner
// after": the instructions of the timer interrupt, the foreground loop's
// count, those of the interrupt in the code of the serial extension (the
// INT 14h handler's segment), the watched words, those in the code of the
// driver (INT 64h's) and of the partner (INT 63h's), and the instructions
// of the UART interrupts (IRQ 4) that followed before the next tick. The
// SVC line reads "ah count". For function 03h DS:DX holds the range rate
// 1.5e-6.
#include "bench/platform/bench_cost.h"
#include "bench/platform/bench_dos.h"
#include "platform/cpu.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/str.h"

enum : uint8_t { VEC_TRAP = 0x01, VEC_PIT = 0x08, VEC_UART = 0x0C, VEC_SERIAL_BIOS = 0x14 };

static const uint8_t RR_1_5E6[8] = {0x54, 0xE4, 0x10, 0x71, 0x73, 0x2A, 0xB9, 0x3E};
static char text[16];

static int hex_arg(const char* s, uint32_t* v)
{
    uint32_t x = 0;
    uint16_t n = 0;
    for (; *s; ++s, ++n) {
        char c = to_lower(*s);
        int d = is_digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0 || n == 8) return 0;
        x = x << 4 | (uint32_t)d;
    }
    *v = x;
    return n > 0;
}

static int usage()
{
    out_str("usage: PASSCOST REC n [a b] | CMD|CMDLOG n phase cmd icount interval ah [al [text]] | SVC ah [al [text]]\n");
    return 1;
}

static FarAddr old_trap;

static FarAddr own(void (*entry)()) { return far_of(my_segment(), (const void*)entry); }

static void hook_on()
{
    cost_max = 0;   // pass everything through until asked to record
    cost_seg_serial = vec_read(VEC_SERIAL_BIOS).seg;
    cost_seg_extra = vec_read(VEC_PARTNER).seg;
    irq_disable();
    old_trap = vec_read(VEC_TRAP);
    cost_chain = vec_read(VEC_PIT);
    cost_chain_uart = vec_read(VEC_UART);
    vec_write(VEC_TRAP, own(bench_trace_isr1));
    vec_write(VEC_PIT, own(bench_cost_isr8));
    vec_write(VEC_UART, own(bench_cost_isr_uart));
    irq_enable();
}

static void hook_off()
{
    irq_disable();
    vec_write(VEC_PIT, cost_chain);
    vec_write(VEC_UART, cost_chain_uart);
    vec_write(VEC_TRAP, old_trap);
    irq_enable();
}

// Returns just after a timer tick, so that nearly a whole tick lies ahead.
static void tick_edge()
{
    irq_enable();
    uint32_t t0 = bios_ticks();
    while (bios_ticks() == t0) {
    }
}

static void record(uint16_t n)
{
    cost_n = 0;
    cost_done = 0;
    cost_max = n;
    cost_loop();
    for (uint16_t i = 0; i < n; ++i) {
        const CostRec& r = cost_rec[i];
        out_printf("%lu %lu %lu %u %u %u %u ", r.count, r.loops, r.serial, (uint32_t)r.a_before,
                   (uint32_t)r.a_after, (uint32_t)r.b_before, (uint32_t)r.b_after);
        out_printf("%lu %lu %lu\n", r.driver, r.extra, r.after);
    }
}

// AH, AL and for 19h the text; DX/SI point at the range rate or the text.
static uint32_t call_args(int argc, char** argv, int at, uint32_t* dx_si)
{
    uint32_t ah = 0, al = 0;
    hex_arg(argv[at], &ah);
    if (argc > at + 1) hex_arg(argv[at + 1], &al);
    if (argc > at + 2) {
        str_copy(text, argv[at + 2]);
        *dx_si = (uint32_t)text;
    } else {
        *dx_si = ah == 0x03 ? (uint32_t)RR_1_5E6 : (uint32_t)text;
    }
    return (ah << 8 | al) & 0xFFFF;
}

static uint16_t drv_rd16(uint32_t off) { return far_rd16(far_addr(cost_seg, (uint16_t)off)); }

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    uint32_t n = 0, off[4] = {};
    const char* c = argv[0];
    if (str_eq(c, "SVC")) {
        uint32_t dx_si = 0;
        uint32_t ax = call_args(argc, argv, 1, &dx_si);
        hook_on();
        tick_edge();
        const uint32_t n = cost_int64(ax, dx_si);
        hook_off();
        out_printf("%x %lu\n", ax >> 8, n);
        return 0;
    }
    n = dec_mod32(argv[1]);
    if (n == 0 || n > COST_MAX_RECS) return usage();
    const bool log = str_eq(c, "CMDLOG");
    int need = str_eq(c, "REC") ? 2 : (str_eq(c, "CMD") || log) ? 7 : -1;
    if (need < 0 || argc < need) return usage();
    for (int i = 0; i < 4 && 2 + i < argc && (need == 2 || 2 + i < 6); ++i) hex_arg(argv[2 + i], &off[i]);
    // The driver's segment, for its share; its words only when asked.
    cost_seg = vec_read(VEC_SERVICE).seg;
    cost_off_a = (uint16_t)off[0];
    cost_off_b = (uint16_t)off[1];
    hook_on();
    if (need > 2) {
        if (!cost_seg) {
            hook_off();
            out_str("PASSCOST: INT 64h not set\n");
            return 1;
        }
        uint32_t dx_si = 0;
        uint32_t ax = call_args(argc, argv, 6, &dx_si);
        for (;;) {
            tick_edge();
            if (drv_rd16(off[0]) == 0 && (uint32_t)drv_rd16(off[2]) + 3 < drv_rd16(off[3])) break;
        }
        cost_int64(ax, dx_si);
    }
    cost_log_n = 0;
    cost_log_on = log;
    record((uint16_t)n);
    hook_off();
    if (log) out_printf("S %x %x\n", (uint32_t)cost_seg, (uint32_t)cost_seg_serial);
    for (uint16_t i = 0; i < cost_log_n; ++i)
        out_printf("L %x %x\n", (uint32_t)cost_log[i][1], (uint32_t)cost_log[i][0]);
    return 0;
}
