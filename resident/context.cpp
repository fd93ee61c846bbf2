// Keeping the interrupted program's DOS extended error and coprocessor
// state intact across a work pass. Each area exists once: only one pass
// runs at a time, and nothing in them carries over between passes. The
// floating-point vector routines are in fpvec.cpp.
#include "resident/context.h"
#include "platform/dos.h"
#include "platform/farmem.h"
#include "platform/fpu.h"
#include "platform/regs.h"

// The 11-word parameter list of DOS function 5D0Ah; the last three stay 0.
static uint16_t xerror_rec[11];
static uint8_t fpu_area[FPU_AREA_SIZE];

void xerror_save()
{
    Regs r = {};
    r.ds = r.es = my_segment();   // DS is ours throughout a pass
    dos_xerror_get(r);
    const uint16_t got[8] = {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.ds, r.es};
    for (uint8_t i = 0; i < 8; ++i) xerror_rec[i] = got[i];
}

void xerror_restore()
{
    dos_xerror_set(xerror_rec);
}

void fnsave() { fpu_save(fpu_area); }
void frstor() { fpu_restore(fpu_area); }
