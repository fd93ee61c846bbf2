// The host build's UART: a model of one chip of the 8250 family at
// CHIP_BASE, or of an empty address, whose registers behave as far as the
// detection looks at them. Tests set `chip` to the chip they want.
#pragma once
#include <stdint.h>
#include "serext/platform/uart.h"

struct Chip {
    bool present = true;
    bool scratch = true;      // 16450 and later
    uint8_t fifo_bits = 0;    // IIR bits 7-6 while the FIFO is on: C0h 16550A, 80h 16550
    enum Bus { FLOAT_HIGH, FLOAT_LOW, LATCH } bus = FLOAT_HIGH;   // what an empty address reads
    uint8_t mcr = 0, scr = 0, fcr = 0, lcr = 0, last = 0;
};

extern Chip chip;
const uint16_t CHIP_BASE = 0x3F8;
