// The far-memory accessors that a resident program serving block transfers
// needs beside those of the work pass: the serial extension stores bytes
// into callers' blocks with far_wr8 (it copies blocks in with far_read,
// inline in platform/dos/farmem_inline.h), and its bench build's call log
// finds its own segment. Through FS as in farmem.cpp. The driver's work
// pass does not use them: for it they lie with the start-up's.
#include "platform/farmem.h"

void far_wr8(FarAddr a, uint8_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "q"(v) : "memory");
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
