// Partner, resident part: from the timer tick, every `period` ticks one
// range rate through the service interrupt, as the orbit predictor would
// deliver it. The first delivery comes at the first tick at which a
// service handler is there, so a driver installed after the partner still
// gets the schedule from its start.
#include "bench/dos/partner.h"
#include "platform/services.h"
#include "platform/vectors.h"

PtSchedule pt;
static uint16_t next;     // index of the next value
static uint16_t wait;     // ticks left before the next delivery
static uint8_t done;      // a period-0 schedule has delivered its one value

extern "C" void bench_partner_tick(IsrFrame*)
{
    if (!pt.count || done) return;
    FarAddr svc = vec_read(VEC_SERVICE);
    if (!svc.seg && !svc.off) return;
    if (wait) {
        --wait;
        return;
    }
    Regs r = {};
    r.ax = 0x0300;
    r.ds = r.es = my_segment();
    r.dx = (uint16_t)(uint32_t)pt.rate[next];
    int64(r);
    if (next + 1 < pt.count) ++next;
    else if (pt.loop) next = 0;        // else stays on the last value
    if (pt.period == 0) done = 1;
    else wait = (uint16_t)(pt.period - 1);
}
