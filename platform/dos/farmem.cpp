// Far memory through FS: compiled code keeps DS = ES = SS = our segment, so
// the other segment is only ever loaded into FS, inside one asm statement.
// The work pass uses the byte read and the word write (inline, in
// platform/farmem.h) and the block write; the accessors marked TRANSIENT
// serve only a program's start-up and foreground work (the driver's
// installer and configuring start, the bench's tools).
#include "platform/farmem.h"
#include "platform/part.h"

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

TRANSIENT uint16_t far_rd16(FarAddr a)
{
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0" : "=r"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}

TRANSIENT uint32_t far_rd32(FarAddr a)
{
    uint32_t v;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%k2), %0" : "=r"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}

TRANSIENT void far_wr32(FarAddr a, uint32_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovl %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "r"(v) : "memory");
}
