// DOS's extended error, which the work pass uses (the interrupt flag's
// instructions are inline, in platform/cpu.h); BIOS data and the vector table, read and written directly, for
// a program's start-up and foreground work (the driver's installer, the
// bench's tools).
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/part.h"
#include "platform/vectors.h"

// DOS destroys the registers it does not return (BP among them) and
// returns segments in DS and ES, so the record's address goes onto the
// stack before the call and the stores go through CS, which is ours.
void dos_xerror_get(uint16_t* rec)
{
    const uint16_t at = (uint16_t)(uint32_t)rec;
    asm volatile("pushw %0\n\t"
                 "pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw $0x5900, %%ax\n\t"
                 "xorw %%bx, %%bx\n\t"
                 "int $0x21\n\t"
                 "movw %%sp, %%bp\n\t"
                 "xchgw %%di, %%ss:8(%%bp)\n\t"   // DI as returned for the record's address
                 "movw %%ax, %%cs:0(%%di)\n\t"
                 "movw %%bx, %%cs:2(%%di)\n\t"
                 "movw %%cx, %%cs:4(%%di)\n\t"
                 "movw %%dx, %%cs:6(%%di)\n\t"
                 "movw %%si, %%cs:8(%%di)\n\t"
                 "movw %%ss:8(%%bp), %%ax\n\t"
                 "movw %%ax, %%cs:10(%%di)\n\t"
                 "movw %%ds, %%cs:12(%%di)\n\t"
                 "movw %%es, %%cs:14(%%di)\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp\n\t"
                 "addw $2, %%sp\n\t"
                 "cld"
                 : : "m"(at)
                 : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

void dos_xerror_set(const void* rec)
{
    uint32_t dx = (uint32_t)rec;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%es\n\t"
                 "movw $0x5D0A, %%ax\n\t"
                 "int $0x21\n\t"
                 "popw %%es\n\t"
                 "popl %%ebp\n\t"
                 "cld"
                 : "+d"(dx)
                 :
                 : "eax", "ebx", "ecx", "esi", "edi", "memory", "cc");
}

TRANSIENT uint16_t equipment_word() { return far_rd16(far_addr(0x40, 0x10)); }
TRANSIENT uint8_t video_mode() { return far_rd8(far_addr(0x40, 0x49)); }

TRANSIENT FarAddr vec_read(uint8_t n)
{
    uint32_t v = far_rd32(far_addr(0, (uint16_t)(n * 4)));
    return far_addr((uint16_t)(v >> 16), (uint16_t)v);
}

TRANSIENT void vec_write(uint8_t n, FarAddr h)
{
    far_wr32(far_addr(0, (uint16_t)(n * 4)), (uint32_t)h.seg << 16 | h.off);
}
