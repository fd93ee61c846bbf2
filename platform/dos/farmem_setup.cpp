// The far-memory accessors that only a program's start-up and foreground
// work use (the driver's installer and configuring start, the bench's
// tools), through FS as in farmem.cpp.
#include "platform/farmem.h"

uint16_t far_rd16(FarAddr a)
{
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0" : "=r"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}

uint32_t far_rd32(FarAddr a)
{
    uint32_t v;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%k2), %0" : "=r"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}

void far_wr32(FarAddr a, uint32_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovl %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "r"(v) : "memory");
}
