// Far memory through FS: compiled code keeps DS = ES = SS = our segment, so
// the other segment is only ever loaded into FS, inside one asm statement.
// The work pass's accessors are inline (platform/dos/farmem_inline.h);
// these, marked TRANSIENT, serve only a program's start-up and foreground
// work (the driver's installer and configuring start, the bench's tools).
#include "platform/farmem.h"
#include "platform/part.h"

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
