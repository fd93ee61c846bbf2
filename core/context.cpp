// Keeping the interrupted program's DOS extended error and coprocessor
// state intact across a work pass. Each area exists once: only one pass
// runs at a time, and nothing in them carries over between passes. The
// floating-point vector routines are in fpvec.cpp.
#include "core/context.h"
#include "platform/dos.h"
#include "platform/fpu.h"
#include "platform/scratch.h"

// The 11-word parameter list of DOS function 5D0Ah, and the coprocessor's
// state: scratch, filled by every save.
static uint16_t xerror_rec[11] PASS_SCRATCH;
static uint8_t fpu_area[FPU_AREA_SIZE] PASS_SCRATCH;

void xerror_save()
{
    dos_xerror_get(xerror_rec);
    xerror_rec[8] = xerror_rec[9] = xerror_rec[10] = 0;   // reserved words
}

void xerror_restore()
{
    dos_xerror_set(xerror_rec);
}

void fnsave() { fpu_save(fpu_area); }
void frstor() { fpu_restore(fpu_area); }
