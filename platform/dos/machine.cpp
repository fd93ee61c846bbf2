// Processor, BIOS data and the vector table: used by the resident driver.
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/dos/intcall.h"
#include "platform/vectors.h"

void irq_disable() { asm volatile("cli" ::: "memory"); }
void irq_enable() { asm volatile("sti" ::: "memory"); }

uint16_t equipment_word() { return far_rd16(far_addr(0x40, 0x10)); }
uint8_t video_mode() { return far_rd8(far_addr(0x40, 0x49)); }

FarAddr vec_read(uint8_t n)
{
    uint32_t v = far_rd32(far_addr(0, (uint16_t)(n * 4)));
    return far_addr((uint16_t)(v >> 16), (uint16_t)v);
}

void vec_write(uint8_t n, FarAddr h)
{
    far_wr32(far_addr(0, (uint16_t)(n * 4)), (uint32_t)h.seg << 16 | h.off);
}

void dos_xerror_get(Regs& r)
{
    r.ax = 0x5900;
    r.bx = 0;
    r.ds = r.es = my_segment();
    int21_call(&r);
}

void dos_xerror_set(const void* rec)
{
    Regs r = {};
    r.ax = 0x5D0A;
    r.dx = (uint16_t)(uint32_t)rec;
    r.ds = r.es = my_segment();
    int21_call(&r);
}
