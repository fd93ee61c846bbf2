// Pauses as a busy wait on PIT channel 0, which runs at 1,193,182 Hz,
// whatever mode and divisor the BIOS or a program gave it. In square-wave
// mode (3, the usual BIOS setting) the count steps down by two per clock
// and shows only even values; in rate-generator mode (2, which some BIOSes
// use) it steps by one, and odd values show within a few reads. A count that
// rises between two reads was reloaded on reaching 0 (in mode 3 twice per
// period); only the steps down to 0 are counted then, since the part after
// the reload depends on the divisor. So a pause can come out a little
// longer, never shorter.
#include "platform/timer.h"

static uint16_t pit_count()
{
    uint8_t l, h;
    asm volatile("movb $0x00, %%al\n\toutb %%al, $0x43\n\tinb $0x40, %%al\n\tmovb %%al, %0\n\tinb $0x40, %%al\n\tmovb %%al, %1"
                 : "=r"(l), "=r"(h) : : "eax");
    return (uint16_t)(h << 8 | l);
}

// Odd counts read before the timer is taken to step by one: mode 3 with an
// odd divisor shows one odd value per period, mode 2 shows them all the time.
static const uint8_t ODD_READS = 3;

void pause_ms(uint16_t ms)
{
    asm volatile("sti");
    const uint32_t clocks = (uint32_t)ms * 1194u;   // 1193.18 per ms, rounded up
    uint32_t steps = 0;
    uint8_t odd = 0;
    uint16_t prev = pit_count();
    for (;;) {
        uint16_t now = pit_count();
        if ((now & 1) && odd < ODD_READS) ++odd;
        steps += now <= prev ? (uint32_t)(prev - now) : prev;
        prev = now;
        if (steps >= (odd < ODD_READS ? 2 * clocks : clocks)) break;
    }
}
