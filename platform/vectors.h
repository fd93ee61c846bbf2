// Interrupt vectors: the numbers the driver uses and access to the table.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

enum : uint8_t {
    VEC_NMI = 0x02,        // carries floating-point exceptions
    VEC_SERIAL = 0x14,
    VEC_TIMER = 0x1C,
    VEC_IDLE = 0x28,
    VEC_FP_FIRST = 0x34,   // software floating-point support, 34h..3Eh
    VEC_FP_LAST = 0x3E,
    VEC_PARTNER = 0x63,
    VEC_SERVICE = 0x64,
};

// Direct reads and writes of the vector table at segment 0.
FarAddr vec_read(uint8_t n);
void vec_write(uint8_t n, FarAddr handler);

// Through DOS (INT 21h functions 35h and 25h).
FarAddr dos_getvec(uint8_t n);
void dos_setvec(uint8_t n, FarAddr handler);
