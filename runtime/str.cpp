/*
 * Byte-by-byte loops: the string helpers run to the terminator, mem_eq to its count.
 */
#include "runtime/str.h"

uint16_t str_len(const char* s)
{
    uint16_t n = 0;
    while (s[n]) ++n;
    return n;
}

char* str_copy(char* dst, const char* s)
{
    while ((*dst = *s++) != 0) ++dst;
    return dst;
}

int str_eq(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    // For "ab" and "abc" this compares 0 with 'c', so a prefix is not equal.
    return *a == *b;
}

int mem_eq(const void* a, const void* b, uint16_t n)
{
    const uint8_t* p = (const uint8_t*)a;
    const uint8_t* q = (const uint8_t*)b;
    for (uint16_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return 0;
    return 1;
}
