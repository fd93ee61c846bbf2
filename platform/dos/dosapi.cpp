// DOS services of the foreground program (installer, configuring instance,
// bench tools): not needed once resident.
#include "platform/dos.h"
#include "platform/dos/intcall.h"
#include "platform/vectors.h"

Regs dos_call21(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
    Regs r = {};
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.ds = r.es = my_segment();
    int21_call(&r);
    return r;
}

static Regs call21(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) { return dos_call21(ax, bx, 0, dx); }

uint16_t dos_version()
{
    Regs r = call21(0x3000);
    return (uint16_t)(lo(r.ax) << 8 | hi(r.ax));
}

FarAddr dos_indos_addr()
{
    Regs r = call21(0x3400);
    return far_addr(r.es, r.bx);
}

FarAddr dos_getvec(uint8_t n)
{
    Regs r = call21(hilo(0x35, n));
    return far_addr(r.es, r.bx);
}

void dos_setvec(uint8_t n, FarAddr h)
{
    Regs r = {};
    r.ax = hilo(0x25, n);
    r.dx = h.off;
    r.ds = h.seg;
    r.es = my_segment();
    int21_call(&r);
}

void dos_free_environment()
{
    // The program segment prefix is offset 0 of our own segment; its word at
    // 2Ch holds the environment's segment.
    const FarAddr env = far_addr(my_segment(), 0x2C);
    if (far_rd16(env) == 0) return;
    Regs r = {};
    r.ax = 0x4900;
    r.ds = my_segment();
    r.es = far_rd16(env);
    int21_call(&r);
    far_wr16(env, 0);
}

[[noreturn]] void dos_exit(uint8_t status)
{
    call21(hilo(0x4C, status));
    __builtin_unreachable();
}

[[noreturn]] void dos_keep(uint8_t status, uint16_t paragraphs)
{
    call21(hilo(0x31, status), 0, paragraphs);
    __builtin_unreachable();
}

// Standard output in text mode: a line end is CR LF, as DOS programs write it.
void out_char(char c)
{
    if (c == '\n') call21(0x020D, 0, '\r');
    call21(0x0200, 0, (uint8_t)c);
}

// Straight to the screen through the video BIOS teletype: not redirected,
// and a line feed only moves the cursor down.
void con_char(char c)
{
    asm volatile("int $0x10" : : "a"(hilo(0x0E, (uint8_t)c)), "b"(0) : "memory", "cc");
}
