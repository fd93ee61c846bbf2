// Decimal text of numbers, for formatted output; only the installer and a
// configuring start print, so on DOS this is part of the transient program.
#include "runtime/num.h"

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
