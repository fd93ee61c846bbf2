// A busy wait for the serial extension's resident part (its UART registers
// and the end of interrupt: uart_io.h).
#include "serext/platform/uart.h"
#include "serext/platform/dos/ports.h"

// Channel 0 latched and read; in square-wave mode it counts down by two per
// clock of 1,193,182 Hz, so 2387 counts make a millisecond. Unlike the
// foreground pause this one stays resident and never enables interrupts.
static uint16_t pit_now()
{
    uint16_t v;
    asm volatile("outb %%al, $0x43\n\t"
                 "inb $0x40, %%al\n\t"
                 "movb %%al, %%ah\n\t"
                 "inb $0x40, %%al\n\t"
                 "xchgb %%al, %%ah"
                 : "=a"(v)
                 : "a"(0));
    return v;
}

// A millisecond at a time: each is measured from its own start, so the
// count never has to outgrow 16 bits.
void spin_ms(uint16_t ms)
{
    for (; ms; --ms)
        for (const uint16_t start = pit_now(); (uint16_t)(start - pit_now()) < 2387;) {
        }
}
