// (Included by uart.h.) The UART's registers and the end of its interrupt,
// reached with in/out instructions written in place: the resident part
// touches them on every call and interrupt, where a call of its own per
// access would cost more than the access itself. Each access is also a
// barrier for the compiler, which otherwise keeps the rings' indexes in
// registers across a whole interrupt and needs a stack frame to do it:
// longer code, and no faster.
#pragma once
#include <stdint.h>
#include "serext/platform/dos/ports.h"

inline uint8_t uart_in(const UartPort& p, uint8_t reg)
{
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "d"((uint16_t)(p.base + reg)) : "memory");
    return v;
}

inline void uart_out(const UartPort& p, uint8_t reg, uint8_t v)
{
    asm volatile("outb %0, %w1" : : "a"(v), "d"((uint16_t)(p.base + reg)) : "memory");
}

inline void pic_eoi(uint8_t irq)
{
    if (irq >= 8) port_out(PIC2_CMD, PIC_EOI);
    port_out(PIC1_CMD, PIC_EOI);
}
