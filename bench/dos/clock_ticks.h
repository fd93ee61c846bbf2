// The BIOS tick count SETCLOCK sets for a time of day: one rule for the DOS
// tool and for the host tools that work out what the predictor then reads
// from the clock.
#pragma once
#include <stdint.h>

// Ticks since midnight for tenths of a second: the PIT's 1,193,180 Hz over
// 65,536 is 18 + 13,532/65,536 ticks a second, rounded to the nearest.
inline uint32_t ticks_of_tenths(uint32_t tenths)
{
    // tenths * 13,532 / 65,536 in two parts, each within 32 bits.
    const uint32_t q = tenths >> 16, r = tenths & 0xFFFF;
    const uint32_t frac = q * 13532u + (r * 13532u + 32768u) / 65536u;
    return (tenths * 18u + frac + 5u) / 10u;
}
