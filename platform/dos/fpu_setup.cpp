// The coprocessor's control word as installation sets it.
#include "platform/fpu.h"

void fpu_mask_all()
{
    uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    cw |= 0x3F;
    asm volatile("fldcw %0" : : "m"(cw));
}
