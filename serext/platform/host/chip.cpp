// The host build's UART model (chip.h).
#include "serext/platform/host/chip.h"

// Writes are kept in this one shared chip and shape what later reads return; with no chip present,
// or at another base, reads give the empty bus value.
Chip chip;

static uint8_t empty_read() { return chip.bus == Chip::FLOAT_HIGH ? 0xFF : chip.bus == Chip::FLOAT_LOW ? 0x00 : chip.last; }

uint8_t uart_in(const UartPort& p, uint8_t reg)
{
    if (!chip.present || p.base != CHIP_BASE) return empty_read();
    switch (reg) {
    case UART_MCR: return chip.mcr;
    case UART_LCR: return chip.lcr;
    // Bit 0 of the last FCR write decides whether the FIFO bits show; no interrupt is ever
    // pending.
    case UART_IIR: return (uint8_t)(IIR_NONE | ((chip.fcr & 1) ? chip.fifo_bits : 0));
    case UART_SCR: return chip.scratch ? chip.scr : 0xFF;
    case UART_MSR: {
        // Loopback: DTR -> DSR, RTS -> CTS, OUT1 -> RI, OUT2 -> DCD. Without
        // it nothing is connected: all modem inputs inactive.
        if (!(chip.mcr & MCR_LOOP)) return 0;
        uint8_t m = chip.mcr;
        // MCR 1Ah (loop, OUT2, RTS) reads as 90h, DCD and CTS.
        return (uint8_t)(((m & MCR_DTR) ? MSR_DSR : 0) | ((m & MCR_RTS) ? MSR_CTS : 0) |
                         ((m & MCR_OUT1) ? MSR_RI : 0) | ((m & MCR_OUT2) ? MSR_DCD : 0));
    }
    default: return 0;
    }
}

void uart_out(const UartPort& p, uint8_t reg, uint8_t v)
{
    // Stored before the address test, so under LATCH an empty address echoes the last byte
    // written.
    chip.last = v;
    if (!chip.present || p.base != CHIP_BASE) return;
    switch (reg) {
    case UART_MCR: chip.mcr = (uint8_t)(v & 0x1F); break;
    case UART_LCR: chip.lcr = v; break;
    case UART_IIR: chip.fcr = v; break;
    case UART_SCR: chip.scr = v; break;
    default: break;
    }
}

