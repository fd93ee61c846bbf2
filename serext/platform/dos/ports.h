// I/O port access and the interrupt controllers' ports, for the serial
// extension's machine layer (uart.cpp, pic_setup.cpp).
#pragma once
#include <stdint.h>

inline uint8_t port_in(uint16_t port)
{
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

inline void port_out(uint16_t port, uint8_t v)
{
    asm volatile("outb %0, %w1" : : "a"(v), "Nd"(port));
}

enum : uint16_t { PIC1_CMD = 0x20, PIC1_MASK = 0x21, PIC2_CMD = 0xA0, PIC2_MASK = 0xA1 };
enum : uint8_t { PIC_EOI = 0x20, PIC_CASCADE = 2 };
