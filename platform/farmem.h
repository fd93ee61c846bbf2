// Access to memory outside the driver's own segment: video memory, the
// vector table, the BIOS data area, DOS's flag bytes and a resident copy's
// fields. Everything that touches a segment other than our own goes here.
#pragma once
#include <stdint.h>

struct FarAddr {
    uint16_t off;   // offset first: the in-memory order of a far pointer
    uint16_t seg;
};

inline FarAddr far_addr(uint16_t seg, uint16_t off) { FarAddr a; a.off = off; a.seg = seg; return a; }

// The accessors of the work pass: the offset n bytes on (wrapping within
// the segment), the byte read, the word write, the word write n bytes past
// a far address held in our own memory, and the block copy from far
// memory. Inline on DOS (platform/dos/farmem_inline.h): a pass makes no
// call for them.
#if defined(__i386__)
#include "platform/dos/farmem_inline.h"
#else
inline FarAddr far_add(FarAddr a, uint16_t n) { a.off = (uint16_t)(a.off + n); return a; }
uint8_t  far_rd8(FarAddr a);
void far_wr16(FarAddr a, uint16_t v);
void far_read(void* dst, FarAddr src, uint16_t n);
inline void far_wr16_past(const FarAddr* base, uint16_t n, uint16_t v) { far_wr16(far_add(*base, n), v); }
#endif
uint16_t far_rd16(FarAddr a);
uint32_t far_rd32(FarAddr a);
void far_wr8(FarAddr a, uint8_t v);
// One 32-bit store: an interrupt cannot see it half written.
void far_wr32(FarAddr a, uint32_t v);

// Segment of the running program (code, data and stack share it).
uint16_t my_segment();
// The field `own` of this program as it lies in a copy of the same program
// loaded at segment `seg`: same offset, other segment.
FarAddr far_of(uint16_t seg, const void* own);
