// Coprocessor state save/restore. These, the multiply of fpu_mul.h and the
// control word set at installation (fpu_mask_all) are the only x87
// instructions of the DOS build: compiled C++ uses -msoft-float.
#include "platform/fpu.h"
#include "platform/part.h"

void fpu_save(uint8_t* area)
{
    asm volatile("cli\n\tfwait\n\tfnsave (%k0)\n\tfwait\n\tsti" : : "r"(area) : "memory");
}

void fpu_restore(const uint8_t* area)
{
    asm volatile("fwait\n\tfwait\n\tfrstor (%k0)\n\tfwait" : : "r"(area) : "memory");
}

// The coprocessor's control word as installation sets it.
TRANSIENT void fpu_mask_all()
{
    uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    cw |= 0x3F;
    asm volatile("fldcw %0" : : "m"(cw));
}
