// The 8250/16550 UART of a serial port and the interrupt controller line
// it raises: register access for the serial extension.
#pragma once
#include <stdint.h>

struct UartPort {
    uint16_t base;   // I/O address of the register block
    uint8_t irq;     // line at the (first) interrupt controller
    uint8_t vec;     // interrupt vector of that line
};

// Port 1 (COM1) or 2 (COM2); anything else gives base 0.
UartPort uart_port(uint16_t n);

enum : uint8_t {
    UART_DATA = 0,   // RBR / THR; divisor low byte with DLAB
    UART_IER = 1,    // divisor high byte with DLAB
    UART_IIR = 2,    // FCR when written
    UART_LCR = 3,
    UART_MCR = 4,
    UART_LSR = 5,
    UART_MSR = 6,
};

enum : uint8_t {
    IER_RX = 0x01, IER_THRE = 0x02, IER_LINE = 0x04, IER_MODEM = 0x08,
    IIR_NONE = 0x01, IIR_ID = 0x0E, IIR_FIFO = 0xC0,
    IIR_MODEM = 0x00, IIR_THRE = 0x02, IIR_RX = 0x04, IIR_LINE = 0x06, IIR_RX_TIMEOUT = 0x0C,
    FCR_ON = 0xC7,   // FIFOs on and cleared, receive trigger at 14
    LCR_BREAK = 0x40, LCR_DLAB = 0x80,
    MCR_DTR = 0x01, MCR_RTS = 0x02, MCR_OUT2 = 0x08,
    LSR_DR = 0x01, LSR_THRE = 0x20, LSR_TEMT = 0x40,
};

uint8_t uart_in(const UartPort& p, uint8_t reg);
void uart_out(const UartPort& p, uint8_t reg, uint8_t v);

// Interrupt controller: let the port's line through or hold it; end of
// interrupt for the line being served.
void pic_unmask(uint8_t irq);
void pic_mask(uint8_t irq);
void pic_eoi();

// Busy wait of about `ms` milliseconds on PIT channel 0 that needs no
// interrupt, for use inside a handler.
void spin_ms(uint16_t ms);
