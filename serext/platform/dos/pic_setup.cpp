// The interrupt controller's mask, which only an installer sets: the
// resident part sends end-of-interrupts only (uart.cpp).
#include "serext/platform/uart.h"
#include "serext/platform/dos/ports.h"

static uint16_t mask_port(uint8_t irq) { return irq < 8 ? PIC1_MASK : PIC2_MASK; }
static uint8_t mask_bit(uint8_t irq) { return (uint8_t)(1u << (irq & 7)); }

void pic_unmask(uint8_t irq)
{
    port_out(mask_port(irq), (uint8_t)(port_in(mask_port(irq)) & ~mask_bit(irq)));
    // A line of the second controller arrives through the first one's
    // cascade input, which the BIOS normally leaves open; make sure.
    if (irq >= 8) pic_unmask(PIC_CASCADE);
}

void pic_mask(uint8_t irq) { port_out(mask_port(irq), (uint8_t)(port_in(mask_port(irq)) | mask_bit(irq))); }
bool pic_masked(uint8_t irq) { return (port_in(mask_port(irq)) & mask_bit(irq)) != 0; }
