// Pauses as a busy wait on PIT channel 0, which runs at 1,193,182 Hz.
// The counter is sampled far more often than it wraps; in square-wave mode
// (the BIOS default) it counts down by two per clock, so the wait counts
// half-steps and is, if anything, too long, never too short.
#include "platform/timer.h"

static uint16_t pit_count()
{
    uint8_t l, h;
    asm volatile("movb $0x00, %%al\n\toutb %%al, $0x43\n\tinb $0x40, %%al\n\tmovb %%al, %0\n\tinb $0x40, %%al\n\tmovb %%al, %1"
                 : "=r"(l), "=r"(h) : : "eax");
    return (uint16_t)(h << 8 | l);
}

void pause_ms(uint16_t ms)
{
    asm volatile("sti");
    const uint32_t need = (uint32_t)ms * 2387u;   // 2 x 1193.18 counts per ms
    uint32_t done = 0;
    uint16_t prev = pit_count();
    while (done < need) {
        uint16_t now = pit_count();
        done += (uint16_t)(prev - now);
        prev = now;
    }
}
