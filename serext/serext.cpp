// Serial extension, resident part: the INT 14h functions for its own port
// and the UART interrupt. Both run with interrupts disabled (the stubs never
// enable them), so the rings need no further guard. A block write only
// queues; the transmitter is fed from the THRE interrupt, so a caller that
// holds every hardware interrupt (a timer-tick hook) is never kept waiting.
#include "serext/serext.h"
#include "platform/farmem.h"
#include "platform/regs.h"
#include "serext/calllog.h"
#include "serext/platform/entries.h"

UartPort sx_uart;
uint8_t sx_fifo = 1;
uint8_t sx_desc;
uint16_t sx_irqs;

static SxRing rx, tx;
static uint8_t tx_running;

static uint16_t ring_used(const SxRing& r) { return (uint16_t)((r.head - r.tail) & (SX_RING - 1)); }
static uint16_t ring_room(const SxRing& r) { return (uint16_t)(SX_RING - 1 - ring_used(r)); }

static void ring_put(SxRing& r, uint8_t b)
{
    r.buf[r.head] = b;
    r.head = (uint16_t)((r.head + 1) & (SX_RING - 1));
}

static uint8_t ring_get(SxRing& r)
{
    uint8_t b = r.buf[r.tail];
    r.tail = (uint16_t)((r.tail + 1) & (SX_RING - 1));
    return b;
}

static void set_ier(uint8_t thre)
{
    uart_out(sx_uart, UART_IER, (uint8_t)(IER_RX | IER_LINE | (thre ? IER_THRE : 0)));
}

// The holding register (or the whole FIFO) is empty: hand it what it takes.
static void tx_fill()
{
    for (uint8_t n = 0; n < sx_fifo && ring_used(tx); ++n) uart_out(sx_uart, UART_DATA, ring_get(tx));
}

// Start the transmitter if it is idle: one byte goes straight into the
// holding register (which also starts a chip that raises no THRE interrupt
// for a register already empty when the interrupt is enabled), the rest
// follows from the THRE interrupt. The FIFO is filled there, not here: the
// caller may be a timer-tick hook, which holds every other interrupt of
// the machine back until it returns.
static void tx_start()
{
    if (tx_running || !ring_used(tx)) return;
    if (uart_in(sx_uart, UART_LSR) & LSR_THRE) uart_out(sx_uart, UART_DATA, ring_get(tx));
    tx_running = 1;
    set_ier(1);
}

// THRE interrupt: refill. When the ring ran dry at the previous refill,
// this interrupt stops the transmitter instead.
static void tx_feed()
{
    if (!ring_used(tx)) {
        tx_running = 0;
        set_ier(0);
        return;
    }
    tx_fill();
}

extern "C" void serext_irq(IsrFrame*)
{
    sx_irqs = (uint16_t)(sx_irqs + 1);
    for (uint8_t guard = 0; guard < 32; ++guard) {
        uint8_t iir = uart_in(sx_uart, UART_IIR);
        if (iir & IIR_NONE) break;
        switch (iir & IIR_ID) {
        case IIR_RX:
        case IIR_RX_TIMEOUT:
            while (uart_in(sx_uart, UART_LSR) & LSR_DR) {
                uint8_t b = uart_in(sx_uart, UART_DATA);
                if (ring_room(rx)) ring_put(rx, b);
            }
            break;
        case IIR_THRE: tx_feed(); break;
        case IIR_LINE: uart_in(sx_uart, UART_LSR); break;
        default: uart_in(sx_uart, UART_MSR); break;
        }
    }
    pic_eoi(sx_uart.irq);
}

// The divisor of the 1.8432 MHz UART clock for a speed code: 1047 for
// 110 bit/s, then 768 for 150 halving with each code up to 12 for 9600.
void sx_set_line(uint8_t params)
{
    const uint8_t lcr = (uint8_t)(params & 0x1F);   // word length, stop bits, parity as the BIOS lays them out
    const uint8_t code = (uint8_t)(params >> 5);
    const uint16_t d = code ? (uint16_t)(768u >> (code - 1)) : 1047;
    uart_out(sx_uart, UART_LCR, (uint8_t)(LCR_DLAB | lcr));
    uart_out(sx_uart, UART_DATA, (uint8_t)d);
    uart_out(sx_uart, UART_IER, (uint8_t)(d >> 8));
    uart_out(sx_uart, UART_LCR, lcr);
}

// AH of the status functions: the UART's error bits with data ready and
// transmitter empty taken from the rings.
static uint8_t line_status()
{
    const uint16_t queued = ring_used(tx);
    uint8_t s = (uint8_t)(uart_in(sx_uart, UART_LSR) & 0x1E);
    if (ring_used(rx)) s |= LSR_DR;
    if (queued != SX_RING - 1) s |= LSR_THRE;
    if (!queued && !tx_running) s |= LSR_TEMT;
    return s;
}

static void set_mcr(uint8_t set, uint8_t clear)
{
    uint8_t m = uart_in(sx_uart, UART_MCR);
    uart_out(sx_uart, UART_MCR, (uint8_t)((m | set) & ~clear));
}

// The functions, one handler each, called with the caller's registers.

static void port_status(IsrFrame* f)
{
    const uint8_t line = line_status();
    f->ax = hilo(line, uart_in(sx_uart, UART_MSR));
}

static void set_line(IsrFrame* f)
{
    sx_set_line(lo(f->ax));
    port_status(f);
}

// AL comes back as it was given.
static void send(IsrFrame* f)
{
    uint8_t full = 0x80;
    if (ring_room(tx)) {
        ring_put(tx, lo(f->ax));
        tx_start();
        full = 0;
    }
    const uint8_t line = (uint8_t)(full | line_status());
    f->ax = hilo(line, lo(f->ax));
}

static void receive(IsrFrame* f) { f->ax = ring_used(rx) ? hilo(0, ring_get(rx)) : hilo(0x80, 0); }
static void present(IsrFrame* f) { f->ax = SX_ANSWER; }
static void drop_rts(IsrFrame*) { set_mcr(0, MCR_RTS); }
static void raise_rts(IsrFrame*) { set_mcr(MCR_RTS, 0); }

// The line held at space for 100 ms. Interrupts stay off meanwhile, as in
// every call; a break while a block is still leaving cuts into it.
static void send_break(IsrFrame*)
{
    uint8_t lcr = uart_in(sx_uart, UART_LCR);
    uart_out(sx_uart, UART_LCR, (uint8_t)(lcr | LCR_BREAK));
    spin_ms(100);
    uart_out(sx_uart, UART_LCR, lcr);
}

static void peek(IsrFrame* f) { f->ax = ring_used(rx) ? hilo(1, rx.buf[rx.tail]) : 0; }

// Accepted; no option changes how the port runs.
static void option(IsrFrame*) {}

// A block that runs round the transmit ring's end, in two moves of one
// copy routine. Apart, so that the usual block, one move in place, costs
// no saved registers.
[[gnu::noinline]] static void move_in(uint8_t* dst, FarAddr src, uint16_t n) { far_read(dst, src, n); }

[[gnu::noinline]] static void write_round(uint16_t head, FarAddr src, uint16_t n)
{
    const uint16_t first = (uint16_t)(SX_RING - head);
    move_in(tx.buf + head, src, first);
    move_in(tx.buf, far_add(src, first), (uint16_t)(n - first));
}

// As much of the block as the ring has room for, in order; CX tells how
// much that was. One string move unless the block wraps round the ring's
// end: the caller may be a timer-tick hook holding every other interrupt.
static void block_write(IsrFrame* f)
{
    const uint16_t room = ring_room(tx);
    const uint16_t n = f->cx < room ? f->cx : room;
    const FarAddr src = far_addr(f->es, f->di);
    const uint16_t head = tx.head;
    // Answer and index first: nothing then has to outlive the move.
    f->cx = n;
    tx.head = (uint16_t)((head + n) & (SX_RING - 1));
    if (n <= (uint16_t)(SX_RING - head)) {
        far_read(tx.buf + head, src, n);
    } else {
        write_round(head, src, n);
    }
    tx_start();
}

static void block_read(IsrFrame* f)
{
    const uint16_t used = ring_used(rx);
    const uint16_t n = f->cx < used ? f->cx : used;
    const FarAddr dst = far_addr(f->es, f->di);
    for (uint16_t i = 0; i < n; ++i) far_wr8(far_add(dst, i), ring_get(rx));
    f->cx = n;
}

static void tx_room(IsrFrame* f)
{
    const uint16_t queued = ring_used(tx);
    f->ax = (uint16_t)(SX_RING - 1 - queued);
    f->cx = queued;
    f->bx = SX_ANSWER;
}

static void describe(IsrFrame* f)
{
    f->ax = SX_ANSWER;
    f->bx = sx_uart.base;
    f->cx = hilo(sx_desc, sx_uart.irq);
}

// By function number (AH), from SX_INIT on.
static void (*const functions[])(IsrFrame*) = {
    set_line, send, receive, port_status, present, drop_rts, raise_rts,
    send_break, peek, option, block_write, block_read, tx_room, describe,
};
static_assert(sizeof functions / sizeof functions[0] == SX_DESCRIBE + 1, "one handler per function");

// Any other function number leaves the registers as they came.
extern "C" void serext_call(IsrFrame* f)
{
    if (sx_bench_call(f)) return;
    const uint8_t fn = hi(f->ax);
    if (fn <= SX_DESCRIBE) functions[fn](f);
}
