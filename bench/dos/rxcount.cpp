// RXCOUNT: a foreground program that receives a steady byte stream on a
// serial port with the UART's FIFO switched off, as a program on a
// 386-era board with an 8250 or 16450 would, and counts what it loses.
//
//   RXCOUNT port ticks [speed]
//
// Sets the port to `speed` bit/s (9600 unless given; a divisor of the
// UART's 115,200), 8N1, FIFO off, receives by interrupt for
// `ticks` timer ticks, and prints
//   "received R lost L overruns O fifo F"
// The stream is a counting sequence (byte i is i mod 256): L counts the
// bytes missing from it, O the overrun errors the UART reported, F is 1 if
// the UART still reported a FIFO after it was switched off.
#include "bench/platform/bench_dos.h"
#include "bench/platform/bench_isr.h"
#include "platform/asmlink.h"
#include "platform/tsr.h"
#include "platform/cpu.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "serext/platform/uart.h"

static const uint8_t LSR_OE = 0x02, LCR_8N1 = 0x03, LSR_TAKE = LSR_DR | LSR_OE;
enum : uint32_t { UART_CLOCK_BAUD = 115200, DEFAULT_SPEED = 9600 };

static UartPort uart;
// Written by the interrupt only; read once it is off (irq_disable is a
// compiler barrier).
static uint32_t received, lost, overruns;
static uint8_t expected;
static uint8_t started;

static void take(uint8_t b)
{
    if (started && b != expected) lost += (uint8_t)(b - expected);
    started = 1;
    expected = (uint8_t)(b + 1);
    ++received;
}

// bench_isr_rx runs it on the program's stack.
extern "C" ASM_LINK void bench_rx_irq(IsrFrame*)
{
    for (uint8_t guard = 0; guard < 16; ++guard) {
        if (uart_in(uart, UART_IIR) & IIR_NONE) break;
        uint8_t lsr;
        while ((lsr = uart_in(uart, UART_LSR)) & LSR_TAKE) {
            if (lsr & LSR_OE) ++overruns;
            if (lsr & LSR_DR) take(uart_in(uart, UART_DATA));
            else break;
        }
        uart_in(uart, UART_MSR);
    }
    pic_eoi(uart.irq);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        out_str("usage: RXCOUNT port ticks [speed]\n");
        return 1;
    }
    uart = usual_port((uint8_t)dec_mod32(argv[0]));
    const uint32_t ticks = dec_mod32(argv[1]);
    const uint32_t speed = argc > 2 ? dec_mod32(argv[2]) : DEFAULT_SPEED;
    if (speed == 0 || UART_CLOCK_BAUD % speed) {
        out_str("RXCOUNT: no divisor for that speed\n");
        return 1;
    }
    const uint16_t divisor = (uint16_t)(UART_CLOCK_BAUD / speed);
    if (!uart.base || uart_in(uart, UART_LSR) == 0xFF) {
        out_str("RXCOUNT: no UART on that port\n");
        return 1;
    }
    uart_out(uart, UART_IER, 0);
    uart_out(uart, UART_IIR, 0);   // FCR: FIFOs off
    const uint8_t fifo = (uart_in(uart, UART_IIR) & IIR_FIFO) ? 1 : 0;
    uart_out(uart, UART_LCR, LCR_DLAB);
    uart_out(uart, UART_DATA, (uint8_t)divisor);
    uart_out(uart, UART_IER, (uint8_t)(divisor >> 8));
    uart_out(uart, UART_LCR, LCR_8N1);
    uart_out(uart, UART_MCR, MCR_DTR | MCR_RTS | MCR_OUT2);
    uart_in(uart, UART_LSR);
    while (uart_in(uart, UART_LSR) & LSR_DR) uart_in(uart, UART_DATA);
    uart_in(uart, UART_MSR);

    irq_disable();
    const FarAddr old = vec_read(uart.vec);
    vec_write(uart.vec, entry_addr(bench_isr_rx));
    uart_out(uart, UART_IER, IER_RX | IER_LINE);
    pic_unmask(uart.irq);
    irq_enable();

    const uint32_t t0 = bios_ticks();
    while (bios_ticks() - t0 < ticks) {
    }

    irq_disable();
    uart_out(uart, UART_IER, 0);
    pic_mask(uart.irq);
    vec_write(uart.vec, old);
    irq_enable();
    out_printf("received %lu lost %lu overruns %lu fifo %u\n", received, lost, overruns, (uint32_t)fifo);
    return 0;
}
