// The few C library entry points the compiler itself may call for struct
// copies and array initialisation; there is no C library on this build.
#include <stddef.h>
#include <stdint.h>

extern "C" void* memcpy(void* d, const void* s, size_t n)
{
    uint8_t* p = (uint8_t*)d;
    const uint8_t* q = (const uint8_t*)s;
    while (n--) *p++ = *q++;
    return d;
}

extern "C" void* memmove(void* d, const void* s, size_t n)
{
    uint8_t* p = (uint8_t*)d;
    const uint8_t* q = (const uint8_t*)s;
    if (p < q) while (n--) *p++ = *q++;
    else while (n--) p[n] = q[n];
    return d;
}

extern "C" void* memset(void* d, int v, size_t n)
{
    uint8_t* p = (uint8_t*)d;
    while (n--) *p++ = (uint8_t)v;
    return d;
}

extern "C" int memcmp(const void* a, const void* b, size_t n)
{
    const uint8_t* p = (const uint8_t*)a;
    const uint8_t* q = (const uint8_t*)b;
    for (; n; --n, ++p, ++q)
        if (*p != *q) return *p - *q;
    return 0;
}
