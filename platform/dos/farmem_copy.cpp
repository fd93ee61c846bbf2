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
// over. The offsets are 16-bit, so a block that runs up to or past the end
// of its segment wraps to the segment's start, as byte accesses in real
// mode do: such a block (which a dword access at the segment's end would
// fault on) moves byte by byte. The serial extension copies every block
// write with it from inside the driver's timer interrupt: one statement,
// so that the compiler saves no more registers than the move needs.
void far_read(void* dst, FarAddr src, uint16_t n)
{
    uint16_t s = src.off, d = (uint16_t)(uint32_t)dst, c = n, seg = src.seg;
    asm volatile("movw %w3, %%fs\n\t"
                 "movw %%si, %w3\n\t"
                 "addw %%cx, %w3\n\t"
                 "jc 1f\n\t"
                 "movw %%cx, %w3\n\t"
                 "shrw $2, %%cx\n\t"
                 "rep movsl %%fs:(%%si), %%es:(%%di)\n\t"
                 "andw $3, %w3\n\t"
                 "movw %w3, %%cx\n"
                 "1:\trep movsb %%fs:(%%si), %%es:(%%di)"
                 : "+S"(s), "+D"(d), "+c"(c), "+d"(seg)
                 :
                 : "memory", "cc");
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
