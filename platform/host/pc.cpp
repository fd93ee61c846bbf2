/*
 * Stands in for the machine with one memory array and one state record. Far accesses come down to
 * single bytes found through linear(), so vectors, BIOS data and screen cells share the same
 * array. Service calls log what they were given in the state or pass it to a callback the test
 * installed. A test calls reset() first, since memory and state outlive a single test.
 */
#include "platform/host/pc.h"
#include <cstring>
#include <cfenv>
#include <cmath>
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/farmem.h"
#include "platform/fpu.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "platform/vectors.h"

namespace pc {

uint8_t mem[1 << 20];
State s;

void reset()
{
    std::memset(mem, 0, sizeof mem);
    s = State{};
    mem[0x449] = 3;   // 80x25 colour text
}

uint16_t screen_cell(uint16_t row, uint16_t col, uint16_t seg)
{
    // Two bytes per cell, 80 cells per row: row 1, column 2 is offset 164.
    return far_rd16(far_addr(seg, (uint16_t)((row * 80 + col) * 2)));
}

std::string screen_text(uint16_t row, uint16_t col, uint16_t n, uint16_t seg)
{
    std::string t;
    for (uint16_t i = 0; i < n; ++i) t += (char)(screen_cell(row, (uint16_t)(col + i), seg) & 0xFF);
    return t;
}

}  // namespace pc

using pc::mem;
using pc::linear;

uint8_t far_rd8(FarAddr a) { return mem[linear(a)]; }
// far_add wraps the offset, so a word at offset FFFFh takes its high byte from offset 0 of the
// same segment.
uint16_t far_rd16(FarAddr a) { return (uint16_t)(far_rd8(a) | far_rd8(far_add(a, 1)) << 8); }
uint32_t far_rd32(FarAddr a) { return far_rd16(a) | (uint32_t)far_rd16(far_add(a, 2)) << 16; }
void far_wr8(FarAddr a, uint8_t v) { mem[linear(a)] = v; }
void far_wr16(FarAddr a, uint16_t v) { far_wr8(a, (uint8_t)v); far_wr8(far_add(a, 1), (uint8_t)(v >> 8)); }
void far_wr32(FarAddr a, uint32_t v) { far_wr16(a, (uint16_t)v); far_wr16(far_add(a, 2), (uint16_t)(v >> 16)); }
void far_read(void* dst, FarAddr src, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) ((uint8_t*)dst)[i] = far_rd8(far_add(src, i));
}
uint16_t my_segment() { return pc::s.my_seg; }

FarAddr far_of(uint16_t seg, const void* own)
{
    // On the host the program's image is whatever the test declared as its
    // base; an offset is the distance from there.
    const char* base = (const char*)pc::s.image_base;
    // A 16-bit offset cannot be turned back into a host pointer, so the pointer itself is kept for
    // a fake service to use.
    pc::s.far_of_last = own;
    return far_addr(seg, (uint16_t)((const char*)own - base));
}

FarAddr vec_read(uint8_t n) { FarAddr a = far_addr(0, (uint16_t)(n * 4)); return far_addr(far_rd16(far_add(a, 2)), far_rd16(a)); }
void vec_write(uint8_t n, FarAddr h) { FarAddr a = far_addr(0, (uint16_t)(n * 4)); far_wr16(a, h.off); far_wr16(far_add(a, 2), h.seg); }
FarAddr dos_getvec(uint8_t n) { return vec_read(n); }
void dos_setvec(uint8_t n, FarAddr h) { vec_write(n, h); }

// Disables do not nest: one irq_enable ends any number of them, while the counter keeps growing.
void irq_disable() { pc::s.irq_enabled = false; ++pc::s.irq_disables; }
void irq_enable() { pc::s.irq_enabled = true; }
uint16_t equipment_word() { return far_rd16(far_addr(0x40, 0x10)); }
uint8_t video_mode() { return far_rd8(far_addr(0x40, 0x49)); }

// Swaps the bytes so the major version is on top: 0A03h becomes 030Ah, and versions compare as
// plain numbers.
uint16_t dos_version() { return (uint16_t)((pc::s.dos.version & 0xFF) << 8 | pc::s.dos.version >> 8); }
void dos_xerror_get(uint16_t* rec)
{
    const Regs& x = pc::s.dos.xerror;
    // DS is the caller's; DOS hands back the rest.
    const uint16_t got[8] = {x.ax, x.bx, x.cx, x.dx, x.si, x.di, my_segment(), x.es};
    for (int i = 0; i < 8; ++i) rec[i] = got[i];
}
void dos_xerror_set(const void* rec)
{
    const uint8_t* p = (const uint8_t*)rec;
    // Logs 22 bytes, so rec must have that many; only the first 16 go into the registers, in the
    // order dos_xerror_get writes them.
    pc::s.dos.xerror_sets.emplace_back(p, p + 22);
    auto w = [p](int i) { return (uint16_t)(p[i] | p[i + 1] << 8); };
    pc::s.dos.xerror = Regs{w(0), w(2), w(4), w(6), 0, w(8), w(10), w(12), w(14), 0};
}
FarAddr dos_indos_addr() { return pc::s.dos.indos; }
void dos_free_environment() { pc::s.environment_freed = true; }
// Throwing keeps the no-return promise while handing control back to the test, which catches
// pc::Exit.
[[noreturn]] void dos_exit(uint8_t status) { throw pc::Exit{status, false, 0}; }
[[noreturn]] void dos_keep(uint8_t status, uint16_t paragraphs) { throw pc::Exit{status, true, paragraphs}; }
void out_char(char c) { pc::s.out += c; }
void con_char(char c) { pc::s.con += c; }

void pause_ms(uint16_t ms)
{
    pc::s.paused_ms += ms;
    pc::s.pauses.push_back(ms);
    // Runs after the totals are updated, so the callback sees this pause already counted.
    if (pc::s.on_pause) pc::s.on_pause(ms);
}

void int14(Regs& r) { if (pc::s.int14) pc::s.int14(r); }
uint16_t int14_block(uint16_t ax, uint16_t cx, uint16_t dx, const void* buf)
{
    Regs r{};
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    // far_of also leaves buf in far_of_last, where the service behind int14 can find it. With no
    // service installed, CX comes back as given.
    const FarAddr a = far_of(my_segment(), buf);
    r.es = a.seg;
    r.di = a.off;
    int14(r);
    return r.cx;
}
void int64(Regs& r) { if (pc::s.int64) pc::s.int64(r); }

// The coprocessor of the host is the host's own FPU; the save area only
// records that the bracket was taken.
void fpu_save(uint8_t* area) { std::memset(area, 0xA5, FPU_AREA_SIZE); pc::s.fpu_log.push_back("save"); }
void fpu_restore(const uint8_t*) { pc::s.fpu_log.push_back("restore"); }
void fpu_mask_all() {}

// The coprocessor's multiply as the DOS build runs it: rounded toward zero,
// the magnitude truncated.
uint32_t fpu_mul_trunc(uint32_t hz, const uint8_t rate[8])
{
    double v;
    std::memcpy(&v, rate, 8);
    int mode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    // volatile keeps the multiply at run time, between the two mode changes. Rounded to nearest, a
    // product just under 3 could become 3.0 and truncate to 3 instead of 2.
    volatile double a = (double)hz, b = std::fabs(v);
    volatile double p = a * b;
    std::fesetround(mode);
    return (uint32_t)p;
}
