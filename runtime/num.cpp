// Decimal numbers. The work pass reads a frequency (function 19h); the
// option parsers and the bench's tools read command-line values, and only
// the installer and a configuring start print, so on DOS those are part of
// the transient program.
#include "runtime/num.h"
#include "runtime/str.h"
#include "platform/part.h"

// A base-frequency text is read inside the timer interrupt, and every
// instruction there holds the other interrupts back: compiled for speed,
// where the size optimisation would test each loop at its top and jump
// back from its end (ten instructions a digit instead of nine), and tuned
// so that the multiply by ten is two adds in place of a multiply and a
// move. No alignment padding, which would cost bytes and instructions.
__attribute__((optimize("O2", "no-align-loops", "no-align-jumps", "no-align-labels", "no-align-functions"),
               target("tune=generic")))
uint32_t dec_freq(const char* s, uint16_t max)
{
    const char* p = s;
    const char* const end = s + max;
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;   // the terminator is no space
    if (p != end && *p == '+') ++p;
    uint32_t v = 0;
    // A minus sign or a text without digits never gets past here. Nine
    // digits always fit; from the tenth on each is checked.
    const char* const nine = end - p > 9 ? p + 9 : end;
    for (; p != nine; ++p) {
        const uint32_t d = (uint32_t)(uint8_t)*p - '0';
        if (d > 9) return v;
        v = v * 10u + d;
    }
    for (; p != end; ++p) {
        const uint32_t d = (uint32_t)(uint8_t)*p - '0';
        if (d > 9) break;
        // 4294967295 = 429496729 * 10 + 5: no more fits.
        if (v > 429496728u && (v > 429496729u || d > 5)) return 0;
        v = v * 10u + d;
    }
    return v;
}

TRANSIENT uint32_t dec_mod32(const char* s, uint16_t max)
{
    uint16_t i = 0;
    while (i < max && s[i] && is_space(s[i])) ++i;
    int neg = 0;
    if (i < max && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    uint32_t v = 0;
    while (i < max && is_digit(s[i])) v = v * 10u + (uint32_t)(s[i++] - '0');
    return neg ? 0u - v : v;
}

// Decimal text of numbers, for formatted output.
TRANSIENT uint16_t utoa10(uint32_t v, char* buf)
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

TRANSIENT uint16_t itoa10(int32_t v, char* buf)
{
    if (v >= 0) return utoa10((uint32_t)v, buf);
    buf[0] = '-';
    return (uint16_t)(1 + utoa10(0u - (uint32_t)v, buf + 1));
}
