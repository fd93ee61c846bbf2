// Far memory through FS: compiled code keeps DS = ES = SS = our segment, so
// the other segment is only ever loaded into FS, inside one asm statement.
#include "platform/farmem.h"

uint8_t far_rd8(FarAddr a)
{
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}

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

void far_wr8(FarAddr a, uint8_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "q"(v) : "memory");
}

void far_wr16(FarAddr a, uint16_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "r"(v) : "memory");
}

void far_wr32(FarAddr a, uint32_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovl %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "r"(v) : "memory");
}

uint16_t my_segment()
{
    uint16_t s;
    asm("movw %%ds, %0" : "=r"(s));
    return s;
}

FarAddr far_of(uint16_t seg, const void* own)
{
    return far_addr(seg, (uint16_t)(uint32_t)own);
}
