// A UART is there when its loopback mode works: with the loop on, the
// modem status register's upper half follows the modem control outputs
// (RTS -> CTS, OUT2 -> DCD). An empty address reads FFh (or 00h) whatever
// was written, and fails. The FIFO test follows: a 16550A shows both FIFO
// bits in IIR once the FIFO is switched on, the flawed 16550 only the
// upper one, older chips none; of those, only the 16450 has a scratch
// register.
#include "serext/detect.h"
#include "serext/serext.h"

static bool loops_back(const UartPort& p)
{
    const uint8_t mcr = uart_in(p, UART_MCR);
    uart_out(p, UART_MCR, MCR_LOOP);
    const uint8_t quiet = (uint8_t)(uart_in(p, UART_MSR) & 0xF0);
    uart_out(p, UART_MCR, MCR_LOOP | MCR_RTS | MCR_OUT2);
    const uint8_t raised = (uint8_t)(uart_in(p, UART_MSR) & 0xF0);
    uart_out(p, UART_MCR, mcr);
    return quiet == 0 && raised == (MSR_CTS | MSR_DCD);
}

static bool has_scratch(const UartPort& p)
{
    static const uint8_t pattern[2] = {0x55, 0xAA};
    for (uint8_t v : pattern) {
        uart_out(p, UART_SCR, v);
        if (uart_in(p, UART_SCR) != v) return false;
    }
    return true;
}

uint8_t uart_detect(const UartPort& p)
{
    if (!loops_back(p)) return KIND_NONE;
    uart_out(p, UART_IIR, FCR_ON);
    const uint8_t fifo = (uint8_t)(uart_in(p, UART_IIR) & IIR_FIFO);
    uart_out(p, UART_IIR, FCR_OFF);
    if (fifo == IIR_FIFO) return KIND_16550A;
    if (fifo == IIR_FIFO_BROKEN) return KIND_16550;
    return has_scratch(p) ? KIND_16450 : KIND_8250;
}
