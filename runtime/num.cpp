#include "runtime/num.h"
#include "runtime/str.h"

uint32_t dec_freq(const char* s, uint16_t max)
{
    uint16_t i = 0;
    while (i < max && is_space(s[i])) ++i;   // the terminator is no space
    if (i < max && s[i] == '+') ++i;
    uint32_t v = 0;
    // A minus sign or a text without digits never gets past here.
    for (; i < max; ++i) {
        const uint32_t d = (uint8_t)(s[i] - '0');
        if (d > 9) break;
        // 4294967295 = 429496729 * 10 + 5: no more fits.
        if (v >= 429496729u && (v > 429496729u || d > 5)) return 0;
        v = v * 10u + d;
    }
    return v;
}
