// Register block handed to and from a software interrupt.
#pragma once
#include <stdint.h>

struct Regs {
    uint16_t ax, bx, cx, dx, bp, si, di, ds, es, flags;
};

inline uint8_t lo(uint16_t w) { return (uint8_t)(w & 0xFF); }
inline uint8_t hi(uint16_t w) { return (uint8_t)(w >> 8); }
inline uint16_t hilo(uint8_t h, uint8_t l) { return (uint16_t)((h << 8) | l); }
