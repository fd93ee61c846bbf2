// The coprocessor's truncated multiply (platform/fpu.h), inline so that it
// runs inside its caller's save and restore bracket without a call of its
// own. The bracket left the coprocessor initialised, stack empty. With the
// rounding control at chop the multiply rounds toward zero too, so the
// truncated result is the exact product truncated, as the integer multiply
// gives it.
#pragma once
#include <stdint.h>

inline __attribute__((always_inline)) uint32_t fpu_mul_trunc(uint32_t hz, const uint8_t rate[8])
{
    uint32_t hz64[2] = {hz, 0};
    uint16_t cw, chop;
    int32_t mag;
    asm volatile("fnstcw %0" : "=m"(cw));
    chop = (uint16_t)(cw | 0x0C00);
    asm volatile("fldcw %1\n\t"
                 "fildll %2\n\t"
                 "fmull %3\n\t"
                 "fabs\n\t"
                 "fistpl %0\n\t"
                 "fwait\n\t"
                 "fldcw %4"
                 : "=m"(mag)
                 : "m"(chop), "m"(hz64), "m"(*(const uint8_t(*)[8])rate), "m"(cw)
                 : "memory");
    return (uint32_t)mag;
}
