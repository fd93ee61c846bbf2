// Copying and filling memory: the two helpers the work pass uses (the
// rest of str.h is the transient program's).
#include "runtime/str.h"

void mem_copy(void* dst, const void* src, uint16_t n)
{
    uint8_t* d = (uint8_t*)dst;
    const uint8_t* s = (const uint8_t*)src;
    for (uint16_t i = 0; i < n; ++i) d[i] = s[i];
}

void mem_fill(void* dst, uint8_t v, uint16_t n)
{
    uint8_t* d = (uint8_t*)dst;
    for (uint16_t i = 0; i < n; ++i) d[i] = v;
}
