// INT 16h for the bench's key logger: the enhanced keyboard's functions
// (11h, 10h), which also hand over the keys an old keyboard lacks (Ctrl+Up,
// Alt+Up and the grey keys with E0h as their character).
#include "bench/platform/bench_keys.h"

bool kbd_ready()
{
    uint16_t empty;
    // ZF set: no key. AX changes with a key waiting.
    asm volatile("movb $0x11, %%ah\n\tint $0x16\n\tsetz %%al\n\tmovzbw %%al, %0"
                 : "=r"(empty) : : "eax", "cc", "memory");
    return !empty;
}

uint16_t kbd_read()
{
    uint16_t k;
    asm volatile("movb $0x10, %%ah\n\tint $0x16" : "=a"(k) : : "cc", "memory");
    return k;
}
