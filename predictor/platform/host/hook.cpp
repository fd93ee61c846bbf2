// The DOS timer hook's delivery and work decision on the host.
#include "predictor/platform/host/hook.h"
#include <cstring>
#include "predictor/track.h"

// Delivers for the count found on entry, then advances it and hands the new count to the work.
pm_tick_result pm_hook_tick(uint32_t* count)
{
    pm_tick_result r = {false, 0, 0.0};
    const uint32_t at = *count;
    const pm_table* t = pm_live;
    // The subtraction is unsigned: a tick before tb wraps to a huge value and fails.
    if (t && !pm_date_new && at - t->tb < t->tn && at % pm_period == 0) {
        r.delivered = true;
        r.tick = at;
        std::memcpy(&r.rate, t->rate[at - t->tb], 8);
    }
    *count = at + 1 == DAY_TICKS ? 0 : at + 1;
    pm_adv = *count - pm_seen;
    pm_seen = *count;
    if (pm_due(*count)) pm_work(*count);
    return r;
}
