// Serial extension, installer: takes over the UART of the chosen port,
// hooks INT 14h and the port's interrupt line, and stays resident.
#include "bench/dos/serext.h"
#include "platform/bench_dos.h"
#include "platform/bench_isr.h"
#include "platform/cpu.h"
#include "platform/services.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/str.h"

// Bits 7-5 are 111, the BIOS speed code for 9600; bits 4-3 at 00 mean no parity, bit 2 at 0 one
// stop bit, bits 1-0 at 11 eight data bits.
enum : uint8_t { LINE_9600_8N1 = 0xE3 };

int main(int argc, char** argv)
{
    uint16_t port = 1;
    if (argc > 0) {
        if (str_eq(argv[0], "1")) port = 1;
        else if (str_eq(argv[0], "2")) port = 2;
        else {
            out_str("usage: SEREXT [1|2]\n");
            return 1;
        }
    }
    Regs r = {};
    // Function 4 answers AA55h when the port is already served. Asking before any UART write keeps
    // a second run from resetting a line in use.
    r.ax = 0x0400;
    r.dx = (uint16_t)(port - 1);
    int14(r);
    if (r.ax == 0xAA55) {
        out_printf("SEREXT: already serving COM%i\n", (int32_t)port);
        return 1;
    }
    sx_uart = uart_port(port);
    if (uart_in(sx_uart, UART_LSR) == 0xFF) {
        out_printf("SEREXT: no UART for COM%i\n", (int32_t)port);
        return 1;
    }

    uart_out(sx_uart, UART_IER, 0);
    uart_out(sx_uart, UART_IIR, FCR_ON);
    // Both FIFO bits must read back set; with one or none the transmitter gets a single byte per
    // interrupt.
    sx_fifo = (uart_in(sx_uart, UART_IIR) & IIR_FIFO) == IIR_FIFO ? 16 : 1;
    sx_set_line(LINE_9600_8N1);
    uart_out(sx_uart, UART_MCR, MCR_DTR | MCR_RTS | MCR_OUT2);
    // Clear whatever the port holds from before.
    uart_in(sx_uart, UART_LSR);
    uart_in(sx_uart, UART_MSR);
    while (uart_in(sx_uart, UART_LSR) & LSR_DR) uart_in(sx_uart, UART_DATA);
    uart_in(sx_uart, UART_IIR);

    // The old vector is saved before the new one replaces it, and the UART may interrupt only once
    // its handler is installed.
    irq_disable();
    bench14_dx = (uint16_t)(port - 1);
    bench14_chain = dos_getvec(VEC_SERIAL);
    dos_setvec(VEC_SERIAL, entry_addr(bench_isr14));
    dos_setvec(sx_uart.vec, entry_addr(bench_isr_uart));
    uart_out(sx_uart, UART_IER, IER_RX | IER_LINE);
    pic_unmask(sx_uart.irq);
    out_printf("SEREXT: serving COM%i\n", (int32_t)port);
    keep_resident(0);
}
