// The far-memory accessors of the work pass, inline (platform/farmem.h
// includes this for the DOS build): each one instruction or a few, in the
// caller's own code, through FS (compiled code keeps DS = ES = SS = our
// segment).
#pragma once
#include <stdint.h>

// The offset n bytes on, wrapping within the segment. On DOS one 16-bit
// add on the far pointer as the register holds it: built field by field,
// the compiler takes both halves apart and puts them together again.
inline FarAddr far_add(FarAddr a, uint16_t n)
{
    uint32_t v;
    __builtin_memcpy(&v, &a, sizeof v);
    asm("addw %1, %w0" : "+r"(v) : "ri"(n));
    __builtin_memcpy(&a, &v, sizeof v);
    return a;
}

// The byte read and the word write of the work pass, in place: through FS
// in one statement, as the others in platform/dos/farmem.cpp.
inline uint8_t far_rd8(FarAddr a)
{
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(v) : "r"(a.seg), "r"((uint32_t)a.off) : "memory");
    return v;
}
inline void far_wr16(FarAddr a, uint16_t v)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)" : : "r"(a.seg), "r"((uint32_t)a.off), "r"(v) : "memory");
}
// The word v n bytes past the far address held at *base (in our own
// memory): on DOS the far pointer loaded whole, in one instruction.
inline void far_wr16_past(const FarAddr* base, uint16_t n, uint16_t v)
{
    uint16_t at;
    asm volatile("lfsw %1, %0\n\taddw %2, %0\n\tmovw %3, %%fs:(%0)"
                 : "=&b"(at)
                 : "m"(*base), "ri"(n), "r"(v)
                 : "memory", "cc");
}
// A string move with the source in FS, in dwords and then the bytes left
// over. The offsets are 16-bit, so a block that runs up to or past the end
// of its segment wraps to the segment's start, as byte accesses in real
// mode do: such a block (which a dword access at the segment's end would
// fault on) moves byte by byte. The serial extension copies every block
// write with it from inside the driver's timer interrupt: in place, one
// statement, so that the compiler saves no more registers than the move
// needs.
[[gnu::always_inline]] inline void far_read(void* dst, FarAddr src, uint16_t n)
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
