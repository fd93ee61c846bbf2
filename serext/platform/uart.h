// The serial extension's platform layer: register access to an 8250-family
// UART, the interrupt controller line it raises, and a busy wait that needs
// no interrupt. The DOS backend reaches the hardware with in/out
// instructions (dos/uart_io.h, in place, and dos/uart.cpp); the host build
// has a model of the chip that tests set (host/chip.h).
#pragma once
#include <stdint.h>

struct UartPort {
    uint16_t base;   // I/O address of the register block
    uint8_t irq;     // interrupt line, 0-15 (8-15 on the second controller)
    uint8_t vec;     // interrupt vector of that line
};

// The vector an interrupt line raises on a PC/AT (IRQ 0-7: 08h-0Fh,
// IRQ 8-15: 70h-77h).
inline uint8_t irq_vector(uint8_t irq) { return (uint8_t)(irq < 8 ? 0x08 + irq : 0x70 + irq - 8); }

// COM1 to COM4 where a PC usually has them: 3F8h/IRQ 4, 2F8h/IRQ 3,
// 3E8h/IRQ 4, 2E8h/IRQ 3. Any other n gives base 0.
inline UartPort usual_port(uint8_t n)
{
    static const uint16_t base[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
    UartPort p = {0, 0, 0};
    if (n >= 1 && n <= 4) {
        p.base = base[n - 1];
        p.irq = (uint8_t)(n % 2 ? 4 : 3);
        p.vec = irq_vector(p.irq);
    }
    return p;
}

enum : uint8_t {
    UART_DATA = 0,   // RBR / THR; divisor low byte with DLAB
    UART_IER = 1,    // divisor high byte with DLAB
    UART_IIR = 2,    // FCR when written
    UART_LCR = 3,
    UART_MCR = 4,
    UART_LSR = 5,
    UART_MSR = 6,
    UART_SCR = 7,    // scratch register: none on the 8250
};

enum : uint8_t {
    IER_RX = 0x01, IER_THRE = 0x02, IER_LINE = 0x04, IER_MODEM = 0x08,
    IIR_NONE = 0x01, IIR_ID = 0x0E, IIR_FIFO = 0xC0, IIR_FIFO_BROKEN = 0x80,
    IIR_MODEM = 0x00, IIR_THRE = 0x02, IIR_RX = 0x04, IIR_LINE = 0x06, IIR_RX_TIMEOUT = 0x0C,
    FCR_ON = 0xC7,   // FIFOs on and cleared, receive trigger at 14
    FCR_OFF = 0x00,
    LCR_BREAK = 0x40, LCR_DLAB = 0x80,
    MCR_DTR = 0x01, MCR_RTS = 0x02, MCR_OUT1 = 0x04, MCR_OUT2 = 0x08, MCR_LOOP = 0x10,
    MSR_CTS = 0x10, MSR_DSR = 0x20, MSR_RI = 0x40, MSR_DCD = 0x80,
    LSR_DR = 0x01, LSR_THRE = 0x20, LSR_TEMT = 0x40,
};

// Register access, and the interrupt controller's end of interrupt for
// the line being served (both controllers for a line of the second one):
// on DOS in place (dos/uart_io.h), on the host the model (host/chip.cpp).
#if defined(__i386__)
#include "serext/platform/dos/uart_io.h"
#else
uint8_t uart_in(const UartPort& p, uint8_t reg);
void uart_out(const UartPort& p, uint8_t reg, uint8_t v);
void pic_eoi(uint8_t irq);
#endif

// Interrupt controller: let the line through or hold it; whether it is
// held now.
void pic_unmask(uint8_t irq);
void pic_mask(uint8_t irq);
bool pic_masked(uint8_t irq);

// Busy wait of about `ms` milliseconds on PIT channel 0 that needs no
// interrupt, for use inside a handler.
void spin_ms(uint16_t ms);
