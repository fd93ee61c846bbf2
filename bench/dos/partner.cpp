// Partner, resident part: from the timer tick, every `period` ticks one
// range rate through the service interrupt, as the orbit predictor would
// deliver it. The first delivery comes at the first tick at which a
// service handler is there, so a driver installed after the partner still
// gets the schedule from its start.
#include "bench/dos/partner.h"
#include "core/commands.h"
#include "platform/services.h"
#include "platform/vectors.h"

PtSchedule pt;
// The band's base frequency as the driver starts with it: the text changes
// nothing the station would see but makes the driver take and parse it.
static const char pt_text[] = "435000000";
static uint16_t next;     // index of the next value
static uint16_t wait;     // ticks left before the next delivery
static uint8_t done;      // a period-0 schedule has delivered its one value
static uint16_t text_wait;

// Function 19h with the text, as an operator's program would post it.
static void post_text()
{
    if (text_wait) {
        --text_wait;
        return;
    }
    text_wait = (uint16_t)(pt.text_period - 1);
    Regs r = {};
    r.ax = hilo(CMD_SET_BASE_FREQ, (uint8_t)(sizeof pt_text - 1));
    r.ds = r.es = my_segment();
    r.si = (uint16_t)(uint32_t)pt_text;
    int64(r);
}

extern "C" void bench_partner_tick(IsrFrame*)
{
    // Nothing to deliver: the tick stays as short as a signature alone.
    if (!pt.busy) return;
    FarAddr svc = vec_read(VEC_SERVICE);
    if (!svc.seg && !svc.off) return;
    if (pt.text_period) post_text();
    if (!pt.count || done) return;
    if (wait) {
        --wait;
        return;
    }
    Regs r = {};
    r.ax = hilo(SVC_RANGE_RATE, 0);
    r.ds = r.es = my_segment();
    r.dx = (uint16_t)(uint32_t)pt.rate[next];
    int64(r);
    if (next + 1 < pt.count) ++next;
    else if (pt.loop) next = 0;        // else stays on the last value
    if (pt.period == 0) {
        done = 1;
        if (!pt.text_period) pt.busy = 0;
    }
    else wait = (uint16_t)(pt.period - 1);
}
