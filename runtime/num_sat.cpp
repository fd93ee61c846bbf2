// Saturating decimal reading: only the configuring instance uses it, so it
// stays out of the resident part.
#include "runtime/num.h"
#include "runtime/str.h"

uint32_t dec_sat32(const char* s, uint16_t max)
{
    uint16_t i = 0;
    while (i < max && s[i] && is_space(s[i])) ++i;
    if (i < max && s[i] == '-') return 0;
    if (i < max && s[i] == '+') ++i;
    uint32_t v = 0;
    for (; i < max && is_digit(s[i]); ++i) {
        const uint32_t d = (uint32_t)(s[i] - '0');
        // 4294967295 = 429496729 * 10 + 5
        if (v > 429496729u || (v == 429496729u && d > 5)) return 0xFFFFFFFFu;
        v = v * 10u + d;
    }
    return v;
}
