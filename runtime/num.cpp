#include "runtime/num.h"
#include "runtime/str.h"

uint16_t utoa10(uint32_t v, char* buf)
{
    char tmp[10];
    uint16_t n = 0;
    do {
        tmp[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    for (uint16_t i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
    buf[n] = 0;
    return n;
}

uint16_t itoa10(int32_t v, char* buf)
{
    if (v >= 0) return utoa10((uint32_t)v, buf);
    buf[0] = '-';
    return (uint16_t)(1 + utoa10(0u - (uint32_t)v, buf + 1));
}

uint32_t dec_freq(const char* s, uint16_t max)
{
    uint16_t i = 0;
    while (i < max && s[i] && is_space(s[i])) ++i;
    if (i < max && s[i] == '+') ++i;
    uint32_t v = 0;
    // A minus sign or a text without digits never gets past here.
    for (; i < max && is_digit(s[i]); ++i) {
        const uint32_t d = (uint32_t)(s[i] - '0');
        // 4294967295 = 429496729 * 10 + 5: only a last step from 429496729
        // can wrap, and then the sum comes out below the digit.
        if (v > 429496729u) return 0;
        v = v * 10u + d;
        if (v < d) return 0;
    }
    return v;
}
