// BIOS data and the vector table, read and written directly: for a
// program's start-up and foreground work (the driver's installer, the
// bench's tools).
#include "platform/cpu.h"
#include "platform/vectors.h"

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
