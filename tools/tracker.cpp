#include "tools/tracker.h"
#include <cmath>

namespace tracker {

hostpass::run run(const passmodel::pass& ps, double t_first, int64_t nticks, const uint32_t base_hz[2],
                  double cycle_s)
{
    hostpass::run r;
    for (int64_t n = 0;; ++n) {
        // First tick at or after the n-th cycle's start (tick k at (k - 1) ticks).
        int64_t k = (int64_t)std::ceil((double)n * cycle_s * passmodel::TICKS_PER_S - 1e-9) + 1;
        if (k > nticks) break;
        double t = passmodel::tick_time(t_first, k - 1);
        for (uint8_t b = 0; b < 2; ++b) {
            uint32_t hz = (uint32_t)std::llround(passmodel::true_freq_hz(ps, b, base_hz[b], t));
            r.sends.push_back({k, b, hz, hz});
        }
    }
    return r;
}

}  // namespace tracker
