// The far-memory accessors that a resident program serving block transfers
// needs beside those of the work pass (the serial extension copies callers'
// blocks with them, and its bench build's call log finds its own segment),
// through FS as in farmem.cpp. The driver's work pass does not use them:
// for it they lie with the start-up's.
#include "platform/farmem.h"

void far_wr8(FarAddr a, uint8_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "q"(v) : "memory");
}

// A string move with the source in FS, in dwords and then the bytes left
// over. The offsets are 16-bit, so a block that runs past the end of its
// segment wraps to the segment's start, as byte accesses in real mode do:
// such a block (which a dword access at the segment's end would fault on)
// moves byte by byte.
void far_read(void* dst, FarAddr src, uint16_t n)
{
    uint32_t s = src.off, d = (uint32_t)dst, dwords = n >> 2, rest = n & 3u;
    if (s + n > 0x10000u) {
        dwords = 0;
        rest = n;
    }
    asm volatile("movw %w4, %%fs\n\t"
                 "rep movsl %%fs:(%%si), %%es:(%%di)\n\t"
                 "movw %%dx, %%cx\n\t"
                 "rep movsb %%fs:(%%si), %%es:(%%di)"
                 : "+S"(s), "+D"(d), "+c"(dwords), "+d"(rest)
                 : "r"(src.seg)
                 : "memory");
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
