// Interrupt controller and a busy wait for the serial extension's resident
// part (its UART registers: uart_io.h).
#include "serext/platform/uart.h"
#include "serext/platform/dos/ports.h"

void pic_eoi(uint8_t irq)
{
    if (irq >= 8) port_out(PIC2_CMD, PIC_EOI);
    port_out(PIC1_CMD, PIC_EOI);
}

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
