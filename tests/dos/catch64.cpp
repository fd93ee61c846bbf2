// Service-interrupt catcher of the emulator tests, resident part: records
// every range rate delivered through function 03h with the BIOS tick at
// which it came, and reports them through function 50h (AL = index):
// AX = deliveries so far, BX CX DX SI = the value's four words (lowest
// first), DI = low word of its tick. Armed with `catch_writes`, it also
// sends one block through the serial extension at each of the first
// deliveries, from inside the partner's timer hook, as the driver's work
// pass does.
#include <stdint.h>
#include "bench/platform/bench_dos.h"
#include "platform/asmlink.h"
#include "platform/tsr.h"
#include "platform/regs.h"
#include "platform/services.h"

enum : uint16_t { CATCH_MAX = 64 };

struct Caught {
    uint16_t w[4];
    uint16_t tick;
};

uint16_t ncaught;
uint16_t catch_writes;
static Caught caught[CATCH_MAX];
static const char block[] = "FA00435000000;FB00145000000;DC1;MD4;";

static void send_block()
{
    Regs r = {};
    r.ax = 0x0A00;
    r.cx = sizeof block - 1;
    r.es = my_segment();
    r.di = (uint16_t)(uint32_t)block;
    int14(r);
}

// bench_isr_catch64 runs it on the catcher's stack.
extern "C" ASM_LINK void bench_catch_call(IsrFrame* f)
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
        if (catch_writes) {
            --catch_writes;
            send_block();
        }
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
