// The UART's registers reached with in/out instructions written in place:
// the resident part touches them on every call and interrupt, where a
// call of its own per register would cost more than the access itself.
// Each access is also a barrier for the compiler, which otherwise keeps
// the rings' indexes in registers across a whole interrupt and needs a
// stack frame to do it: longer code, and no faster.
#pragma once
#include <stdint.h>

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
