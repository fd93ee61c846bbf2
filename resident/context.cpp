// Keeping the interrupted program's DOS extended error and floating-point
// state intact across a work pass. Each area exists once: only one pass
// runs at a time, and nothing in them carries over between passes.
#include "resident/context.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/farmem.h"
#include "platform/fpu.h"
#include "platform/regs.h"
#include "platform/vectors.h"

enum : uint8_t { FPVEC_COUNT = 1 + VEC_FP_LAST - VEC_FP_FIRST + 1 };

// The 11-word parameter list of DOS function 5D0Ah; the last three stay 0.
static uint16_t xerror_rec[11];
static FarAddr own_fpvec[FPVEC_COUNT];   // at installation: our own support
static FarAddr fg_fpvec[FPVEC_COUNT];    // as the last swap found them
static uint8_t fpu_area[FPU_AREA_SIZE];

// The floating-point vector set: INT 02h first, then 34h..3Eh.
static uint8_t fpvec_number(uint8_t i)
{
    return i == 0 ? (uint8_t)VEC_NMI : (uint8_t)(VEC_FP_FIRST + i - 1);
}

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

static void fpvec_read(FarAddr* table)
{
    for (uint8_t i = 0; i < FPVEC_COUNT; ++i) table[i] = vec_read(fpvec_number(i));
}

// The vector set is written with interrupts off, so no interrupt finds it
// half changed; interrupts are on afterwards whatever they were before.
static void fpvec_write(const FarAddr* table)
{
    irq_disable();
    for (uint8_t i = 0; i < FPVEC_COUNT; ++i) vec_write(fpvec_number(i), table[i]);
    irq_enable();
}

void save_my_fpvec() { fpvec_read(own_fpvec); }

void swap_fpvec()
{
    fpvec_read(fg_fpvec);
    fpvec_write(own_fpvec);
}

void restore_old_fpvec() { fpvec_write(fg_fpvec); }

void fnsave() { fpu_save(fpu_area); }
void frstor() { fpu_restore(fpu_area); }
