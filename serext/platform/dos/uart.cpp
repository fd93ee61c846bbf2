// A busy wait for the serial extension's resident part (its UART registers
// and the end of interrupt: uart_io.h), and the interrupt controller's
// mask, which only an installer sets.
#include "serext/platform/uart.h"
#include "serext/platform/dos/ports.h"
#include "platform/part.h"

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

TRANSIENT static uint16_t mask_port(uint8_t irq) { return irq < 8 ? PIC1_MASK : PIC2_MASK; }
TRANSIENT static uint8_t mask_bit(uint8_t irq) { return (uint8_t)(1u << (irq & 7)); }

TRANSIENT void pic_unmask(uint8_t irq)
{
    port_out(mask_port(irq), (uint8_t)(port_in(mask_port(irq)) & ~mask_bit(irq)));
    // A line of the second controller arrives through the first one's
    // cascade input, which the BIOS normally leaves open; make sure.
    if (irq >= 8) pic_unmask(PIC_CASCADE);
}

TRANSIENT void pic_mask(uint8_t irq) { port_out(mask_port(irq), (uint8_t)(port_in(mask_port(irq)) | mask_bit(irq))); }
TRANSIENT bool pic_masked(uint8_t irq) { return (port_in(mask_port(irq)) & mask_bit(irq)) != 0; }
