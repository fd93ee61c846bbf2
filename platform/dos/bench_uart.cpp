// UART, interrupt controller and a busy wait for the serial extension's
// resident part.
#include "platform/bench_uart.h"

static uint8_t port_in(uint16_t port)
{
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

static void port_out(uint16_t port, uint8_t v)
{
    asm volatile("outb %0, %w1" : : "a"(v), "Nd"(port));
}

UartPort uart_port(uint16_t n)
{
    UartPort p = {0, 0, 0};
    if (n == 1) { p.base = 0x3F8; p.irq = 4; p.vec = 0x0C; }
    if (n == 2) { p.base = 0x2F8; p.irq = 3; p.vec = 0x0B; }
    return p;
}

uint8_t uart_in(const UartPort& p, uint8_t reg) { return port_in((uint16_t)(p.base + reg)); }
void uart_out(const UartPort& p, uint8_t reg, uint8_t v) { port_out((uint16_t)(p.base + reg), v); }

enum : uint16_t { PIC_CMD = 0x20, PIC_MASK = 0x21 };
enum : uint8_t { PIC_EOI = 0x20 };

void pic_unmask(uint8_t irq) { port_out(PIC_MASK, (uint8_t)(port_in(PIC_MASK) & ~(1u << irq))); }
void pic_mask(uint8_t irq) { port_out(PIC_MASK, (uint8_t)(port_in(PIC_MASK) | (1u << irq))); }
void pic_eoi() { port_out(PIC_CMD, PIC_EOI); }

// Channel 0 latched and read; in square-wave mode it counts down by two per
// clock of 1,193,182 Hz, so 2387 counts make a millisecond. Unlike the
// foreground pause this one stays resident and never enables interrupts.
static uint16_t pit_now()
{
    port_out(0x43, 0x00);
    uint8_t l = port_in(0x40);
    uint8_t h = port_in(0x40);
    return (uint16_t)(h << 8 | l);
}

void spin_ms(uint16_t ms)
{
    const uint32_t need = (uint32_t)ms * 2387u;
    uint32_t done = 0;
    for (uint16_t prev = pit_now(); done < need;) {
        uint16_t now = pit_now();
        done += (uint16_t)(prev - now);
        prev = now;
    }
}
