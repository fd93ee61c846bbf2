// Decimal reading for command-line values: only the option parsers and the
// bench's tools use it, so it stays out of the resident part.
#include "runtime/num.h"
#include "runtime/str.h"

uint32_t dec_mod32(const char* s, uint16_t max)
{
    uint16_t i = 0;
    while (i < max && s[i] && is_space(s[i])) ++i;
    int neg = 0;
    if (i < max && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    uint32_t v = 0;
    while (i < max && is_digit(s[i])) v = v * 10u + (uint32_t)(s[i++] - '0');
    return neg ? 0u - v : v;
}
