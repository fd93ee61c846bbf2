// The floating-point vector set (INT 02h and 34h..3Eh): the driver's own
// as installation found it, and the swap that puts them in place for
// floating-point work and gives the foreground's back afterwards. No work
// pass needs them (the software path of the Doppler product is integer
// arithmetic), so on DOS this file is part of the installer.
#include "resident/fpvec.h"
#include "platform/cpu.h"
#include "platform/farmem.h"
#include "platform/vectors.h"

enum : uint8_t { FPVEC_COUNT = 1 + VEC_FP_LAST - VEC_FP_FIRST + 1 };

static FarAddr own_fpvec[FPVEC_COUNT];   // at installation: our own support
static FarAddr fg_fpvec[FPVEC_COUNT];    // as the last swap found them

// The floating-point vector set: INT 02h first, then 34h..3Eh.
static uint8_t fpvec_number(uint8_t i)
{
    return i == 0 ? (uint8_t)VEC_NMI : (uint8_t)(VEC_FP_FIRST + i - 1);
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
