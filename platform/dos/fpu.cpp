// Coprocessor state save/restore. These, the multiply in fpu_shift and the
// control word set at installation (fpu_mask_all) are the only x87
// instructions of the DOS build: compiled C++ uses -msoft-float.
#include "platform/fpu.h"
#include "platform/part.h"
#include "platform/shiftwidth.h"

void fpu_save(uint8_t* area)
{
    asm volatile("cli\n\tfwait\n\tfnsave (%k0)\n\tfwait\n\tsti" : : "r"(area) : "memory");
}

void fpu_restore(const uint8_t* area)
{
    asm volatile("fwait\n\tfwait\n\tfrstor (%k0)\n\tfwait" : : "r"(area) : "memory");
}

// Runs inside the coprocessor bracket (the save left the coprocessor
// initialised, stack empty). Everything the 16-bit shift cannot hold is
// decided on the raw bits first, so the coprocessor only multiplies a
// normal rate whose product is below 65536. With the rounding control at
// chop the multiply rounds toward zero too, so the truncated result is the
// exact product truncated, as the software path gives it.
int16_t fpu_shift(uint32_t hz, const uint8_t rate[8])
{
    rawdouble r = raw_split(rate);
    int16_t shift;
    if (shift_decided(hz, r, &shift)) return shift;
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
    return shift_of_magnitude((uint32_t)mag, r.neg);
}

// The coprocessor's control word as installation sets it.
TRANSIENT void fpu_mask_all()
{
    uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    cw |= 0x3F;
    asm volatile("fldcw %0" : : "m"(cw));
}
