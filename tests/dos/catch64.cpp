// Service-interrupt catcher of the emulator tests, resident part: records
// every range rate delivered through function 03h with the BIOS tick at
// which it came, and reports them through function 50h (AL = index):
// AX = deliveries so far, BX CX DX SI = the value's four words (lowest
// first), DI = low word of its tick.
#include <stdint.h>
#include "platform/bench_dos.h"
#include "platform/bench_isr.h"
#include "platform/regs.h"

enum : uint16_t { CATCH_MAX = 64 };

struct Caught {
    uint16_t w[4];
    uint16_t tick;
};

uint16_t ncaught;
static Caught caught[CATCH_MAX];

extern "C" void bench_catch_call(IsrFrame* f)
{
    uint8_t fn = hi(f->ax);
    if (fn == 0x03) {
        if (ncaught < CATCH_MAX) {
            Caught& c = caught[ncaught];
            FarAddr src = far_addr(f->ds, f->dx);
            for (uint16_t i = 0; i < 4; ++i) c.w[i] = far_rd16(far_add(src, (uint16_t)(2 * i)));
            c.tick = (uint16_t)bios_ticks();
        }
        ncaught = (uint16_t)(ncaught + 1);
    } else if (fn == 0x50) {
        uint8_t i = lo(f->ax);
        f->ax = ncaught;
        if (i < ncaught && i < CATCH_MAX) {
            f->bx = caught[i].w[0];
            f->cx = caught[i].w[1];
            f->dx = caught[i].w[2];
            f->si = caught[i].w[3];
            f->di = caught[i].tick;
        }
    }
}
