// DOS file calls, the idle interrupt, the timer chip and going
// resident for the bench's DOS programs (foreground only).
#include "bench/platform/bench_dos.h"
#include "platform/dos.h"
#include "platform/farmem.h"
#include "platform/dos/intcall.h"

enum : uint16_t { FLAG_CARRY = 0x0001 };

static int32_t file_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
    const Regs r = dos_call21(ax, bx, cx, dx);
    return (r.flags & FLAG_CARRY) ? -(int32_t)r.ax : (int32_t)r.ax;
}

static uint16_t near(const void* p) { return (uint16_t)(uint32_t)p; }

int32_t file_open_read(const char* name) { return file_call(0x3D00, 0, 0, near(name)); }
int32_t file_open_rw(const char* name) { return file_call(0x3D02, 0, 0, near(name)); }
int32_t file_create(const char* name) { return file_call(0x3C00, 0, 0, near(name)); }
int32_t file_read(int32_t h, void* buf, uint16_t n) { return file_call(0x3F00, (uint16_t)h, n, near(buf)); }
int32_t file_write(int32_t h, const void* buf, uint16_t n) { return file_call(0x4000, (uint16_t)h, n, near(buf)); }
// Offset 0 from the end (AL = 2); the new position comes back in DX:AX.
int32_t file_seek_end(int32_t h) { return file_call(0x4202, (uint16_t)h, 0, 0); }
int32_t file_close(int32_t h)
{
    int32_t r = file_call(0x3E00, (uint16_t)h, 0, 0);
    return r < 0 ? r : 0;
}
int32_t file_delete(const char* name)
{
    int32_t r = file_call(0x4100, 0, 0, near(name));
    return r < 0 ? r : 0;
}

bool dos_set_date(uint16_t y, uint8_t mo, uint8_t d)
{
    Regs r = {};
    r.ax = 0x2B00;
    r.cx = y;
    r.dx = (uint16_t)(mo << 8 | d);
    r.ds = r.es = my_segment();
    int21_call(&r);
    return lo(r.ax) == 0;
}

void bios_set_ticks(uint32_t ticks)
{
    asm volatile("int $0x1A" : : "a"(0x0100), "c"(ticks >> 16), "d"(ticks & 0xFFFF) : "memory", "cc");
}

void idle_int28()
{
    asm volatile("int $0x28" : : : "memory", "cc");
}

void pit_set(uint8_t mode, uint16_t divisor)
{
    // Channel 0, low byte then high byte, binary count.
    uint8_t control = (uint8_t)(0x30 | (mode & 7) << 1);
    asm volatile("cli\n\t"
                 "movb %b1, %%al\n\toutb %%al, $0x43\n\t"
                 "movb %b0, %%al\n\toutb %%al, $0x40\n\t"
                 "movb %h0, %%al\n\toutb %%al, $0x40\n\t"
                 "sti"
                 : : "b"(divisor), "c"(control) : "eax", "memory");
}

void pit_set_divisor(uint16_t divisor) { pit_set(3, divisor); }

uint32_t bench_cycles()
{
    uint32_t lo, hi;
    asm volatile("rdtsc" : "=a"(lo), "=d"(hi));
    (void)hi;
    return lo;
}

void pic_mask(uint8_t irq, uint8_t masked)
{
    // The mask register of the master controller, port 21h: bit n masks
    // line n. Read, change and written back with interrupts off.
    uint8_t bit = (uint8_t)(1u << (irq & 7));
    asm volatile("cli\n\t"
                 "inb $0x21, %%al\n\t"
                 "orb %b0, %%al\n\t"
                 "testb %b1, %b1\n\t"
                 "jnz 1f\n\t"
                 "xorb %b0, %%al\n"
                 "1:\n\t"
                 "outb %%al, $0x21\n\t"
                 "sti"
                 : : "q"(bit), "q"(masked) : "eax", "memory", "cc");
}
