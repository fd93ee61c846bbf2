// Installer-side machine facts: where the entry stubs lie and where the
// stack stands. Used only before going resident.
#include "resident/platform/entries.h"

extern "C" char isr1C[], isr28[], isr64[], __stack_top[];

FarAddr entry_isr1C() { return far_of(my_segment(), isr1C); }
FarAddr entry_isr28() { return far_of(my_segment(), isr28); }
FarAddr entry_isr64() { return far_of(my_segment(), isr64); }

uint16_t stack_pointer()
{
    uint16_t sp;
    asm volatile("movw %%sp, %0" : "=r"(sp));
    return sp;
}

[[noreturn]] void run_on_driver_stack(void (*finish)())
{
    asm volatile("movl %k0, %%esp\n\t"
                 "calll *%k1"
                 : : "r"((uint32_t)__stack_top), "r"(finish) : "memory");
    __builtin_unreachable();
}
