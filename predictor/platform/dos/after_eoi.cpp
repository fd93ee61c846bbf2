// The predictor's work after the timer's end-of-interrupt, on its own
// stack: interrupts on, the interrupted program's coprocessor state saved
// around it.
#include "predictor/platform/entries.h"
#include "predictor/track.h"
#include "platform/cpu.h"
#include "platform/fpu.h"

static uint8_t fpu_area[FPU_AREA_SIZE];

extern "C" ASM_LINK void pm_after_eoi(IsrFrame*)
{
    irq_enable();
    fpu_save(fpu_area);
    pm_work(bios_ticks());
    fpu_restore(fpu_area);
    irq_disable();
}
