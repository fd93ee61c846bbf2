// Far memory through FS: compiled code keeps DS = ES = SS = our segment, so
// the other segment is only ever loaded into FS, inside one asm statement.
// What the work pass uses; the other accessors are in farmem_setup.cpp.
#include "platform/farmem.h"

uint8_t far_rd8(FarAddr a)
{
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}

void far_wr16(FarAddr a, uint16_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "r"(v) : "memory");
}

// A string move in dwords, then the bytes left over. ES is the far segment
// only inside the statement; an interrupt handler sets its own segments.
void far_write(FarAddr dst, const void* src, uint16_t n)
{
    uint32_t s = (uint32_t)src, d = dst.off, words = n >> 2, rest = n & 3u;
    asm volatile("pushw %%es\n\t"
                 "movw %w4, %%es\n\t"
                 "rep movsl\n\t"
                 "movw %%dx, %%cx\n\t"
                 "rep movsb\n\t"
                 "popw %%es"
                 : "+S"(s), "+D"(d), "+c"(words), "+d"(rest)
                 : "r"(dst.seg)
                 : "memory");
}
