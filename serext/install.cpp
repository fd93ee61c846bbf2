// Serial extension, installer: reads the command line, makes sure the port
// is not served yet and that a UART answers there, tells which one it is,
// checks that its interrupt line works, hooks INT 14h and stays resident.
// Every refusal ends before INT 14h is hooked, with a message and its own
// exit status.
#include "platform/tsr.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/services.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "serext/detect.h"
#include "serext/options.h"
#include "serext/platform/entries.h"
#include "serext/serext.h"

enum : int {
    END_SERVING = 0,
    END_USAGE = 1,     // command line not understood, or /? asked
    END_NO_UART = 2,   // nothing answers at the port's address
    END_SERVED = 3,    // the port is served already
    END_TAKEN = 4,     // another copy drives that UART or that line
    END_NO_IRQ = 5,    // the UART's interrupts do not arrive on the line
};

enum : uint8_t { LINE_9600_8N1 = 0xE3 };
enum : uint8_t { NPORTS = 4 };
// How long the interrupt test waits: two to three timer ticks.
enum : uint32_t { IRQ_TEST_TICKS = 3 };

static const char usage[] =
    "usage: SEREXT [port] [/BASE=hhhh] [/IRQ=n] [/NOFIFO]\n"
    "  port        1 to 4 (default 1): COM1 3F8h IRQ 4, COM2 2F8h IRQ 3,\n"
    "              COM3 3E8h IRQ 4, COM4 2E8h IRQ 3\n"
    "  /BASE=hhhh  another I/O base address, hexadecimal\n"
    "  /IRQ=n      another interrupt line: 3 to 7 or 9 to 15\n"
    "  /NOFIFO     leave a 16550A's FIFO unused\n";

static const char* const kind_name[4] = {"8250", "16450", "16550", "16550A"};

static void call14(Regs& r, uint8_t fn, uint8_t port)
{
    r = Regs{};
    r.ax = hilo(fn, 0);
    r.dx = (uint16_t)(port - 1);
    int14(r);
}

static bool served(uint8_t port)
{
    Regs r;
    call14(r, SX_PRESENT, port);
    return r.ax == SX_ANSWER;
}

// The port of another copy of this extension that drives the UART at
// `base` (same_chip) or, when not, one that uses the interrupt line `irq`:
// two copies cannot share a chip, and on an ISA bus two UARTs cannot share
// a line. 0 when there is none.
static uint8_t rival(const UartPort& p, bool same_chip)
{
    for (uint8_t n = 1; n <= NPORTS; ++n) {
        if (!served(n)) continue;
        Regs r;
        call14(r, SX_DESCRIBE, n);
        if (r.ax != SX_ANSWER) continue;   // an extension of another make
        if (same_chip ? r.bx == p.base : lo(r.cx) == p.irq) return n;
    }
    return 0;
}

// The UART raises a THRE interrupt as soon as that interrupt is enabled
// with the holding register empty; the handler serves it (and switches it
// off again, the ring being empty). True when one arrived in time.
static bool irq_arrives()
{
    const uint16_t before = sx_irqs;
    irq_enable();
    uart_out(sx_uart, UART_IER, IER_RX | IER_LINE | IER_THRE);
    const uint32_t start = bios_ticks();
    while (sx_irqs == before && bios_ticks() - start < IRQ_TEST_TICKS) {
    }
    irq_disable();
    return sx_irqs != before;
}

static int refuse(int status, const char* fmt, uint32_t a, uint32_t b = 0)
{
    out_str("SEREXT: ");
    out_printf(fmt, a, b);
    out_str("\n");
    return status;
}

int main(int argc, char** argv)
{
    SxOptions o;
    const char* bad = nullptr;
    switch (sx_options(argc, argv, o, bad)) {
    case OPT_OK: break;
    case OPT_BASE: out_printf("SEREXT: %s: base address 100 to FFF8 (hex), a multiple of 8\n", bad); return END_USAGE;
    case OPT_IRQ: out_printf("SEREXT: %s: interrupt line 3 to 7 or 9 to 15\n", bad); return END_USAGE;
    default:
        out_printf("SEREXT: %s not understood\n", bad);
        out_str(usage);
        return END_USAGE;
    }
    if (o.help) {
        out_str(usage);
        return END_USAGE;
    }
    const uint8_t port = o.port;
    sx_uart = usual_port(port);
    if (o.base) sx_uart.base = o.base;
    if (o.irq) sx_uart.irq = o.irq;
    sx_uart.vec = irq_vector(sx_uart.irq);

    if (served(port)) return refuse(END_SERVED, "COM%i is already served", port);
    // Before the detection, which would upset a chip another copy drives.
    if (uint8_t n = rival(sx_uart, true)) return refuse(END_TAKEN, "%xh is already served as COM%i", sx_uart.base, n);
    const uint8_t kind = uart_detect(sx_uart);
    if (kind == KIND_NONE) return refuse(END_NO_UART, "no UART at %xh for COM%i: check the port number or give /BASE=", sx_uart.base, port);
    if (uint8_t n = rival(sx_uart, false)) return refuse(END_TAKEN, "IRQ %i is already used for COM%i: give this port another /IRQ=", sx_uart.irq, n);

    const bool fifo = kind == KIND_16550A && !o.nofifo;
    sx_fifo = fifo ? 16 : 1;
    sx_desc = (uint8_t)(kind | (fifo ? DESC_FIFO : 0));

    irq_disable();
    uart_out(sx_uart, UART_IER, 0);
    uart_out(sx_uart, UART_IIR, fifo ? FCR_ON : FCR_OFF);
    sx_set_line(LINE_9600_8N1);
    const uint8_t old_mcr = uart_in(sx_uart, UART_MCR);
    uart_out(sx_uart, UART_MCR, MCR_DTR | MCR_RTS | MCR_OUT2);
    // Clear whatever the port holds from before.
    uart_in(sx_uart, UART_LSR);
    uart_in(sx_uart, UART_MSR);
    while (uart_in(sx_uart, UART_LSR) & LSR_DR) uart_in(sx_uart, UART_DATA);
    uart_in(sx_uart, UART_IIR);

    serext_stack_seg = my_segment();
    const FarAddr old_vec = dos_getvec(sx_uart.vec);
    const bool was_masked = pic_masked(sx_uart.irq);
    dos_setvec(sx_uart.vec, entry_addr(serext_isr_uart));
    pic_unmask(sx_uart.irq);
    if (!irq_arrives()) {
        uart_out(sx_uart, UART_IER, 0);
        uart_out(sx_uart, UART_MCR, old_mcr);
        if (was_masked) pic_mask(sx_uart.irq);
        dos_setvec(sx_uart.vec, old_vec);
        irq_enable();
        return refuse(END_NO_IRQ, "no interrupt from COM%i on IRQ %i: give the card's line with /IRQ=", port, sx_uart.irq);
    }

    serext_dx = (uint16_t)(port - 1);
    serext_chain = dos_getvec(VEC_SERIAL);
    dos_setvec(VEC_SERIAL, entry_addr(serext_isr14));
    uart_out(sx_uart, UART_IER, IER_RX | IER_LINE);
    out_printf("SEREXT: serving COM%i at %xh, IRQ %i (%s, ", (int32_t)port, (uint32_t)sx_uart.base,
               (int32_t)sx_uart.irq, kind_name[kind]);
    out_str(fifo ? "FIFO used)\n" : kind == KIND_16550A || kind == KIND_16550 ? "FIFO not used)\n" : "no FIFO)\n");
    dos_free_environment();
    keep_resident(END_SERVING);
}
