// Doppler cases shared by the host tests and the DOS self-check: a table of
// edge cases with their shifts, and a deterministic pseudo-random source of
// frequencies and range rates. Integer only, so it builds for DOS too.
#pragma once
#include <stdint.h>

struct dopcase {
    uint32_t hz;
    uint32_t hi, lo;     // the range rate's IEEE bits, high and low word
    int16_t shift;       // -(hz * rate) truncated and saturated
    uint8_t edge;        // exact product within a rounding step below a whole
                         // number: a double-precision multiply rounds it up
};

inline constexpr dopcase dop_edges[] = {
    {435000000u, 0x00000000u, 0x00000000u, 0, 0},   // zero rate
    {435000000u, 0x80000000u, 0x00000000u, 0, 0},   // minus zero
    {144000000u, 0x3ED21FA3u, 0x6F9778BEu, -622, 0},   // band 1 example
    {435000000u, 0x3EB92A73u, 0x7110E454u, -652, 0},   // band 2 example
    {144000000u, 0xBED21FA3u, 0x6F9778BEu, 622, 0},   // negative rate
    {0u, 0x3EB92A73u, 0x7110E454u, 0, 0},   // no frequency
    {4294967295u, 0x3EB92A73u, 0x7110E454u, -6442, 0},   // top frequency
    {32767u, 0x3FF00000u, 0x00000000u, -32767, 0},   // exactly 32767
    {32768u, 0x3FF00000u, 0x00000000u, -32768, 0},   // exactly 32768
    {32767u, 0xBFF00000u, 0x00000000u, 32767, 0},   // exactly -32767
    {32768u, 0xBFF00000u, 0x00000000u, 32767, 0},   // exactly -32768
    {65535u, 0x3FE00000u, 0x00000000u, -32767, 0},   // 32767.5
    {435000000u, 0x3FF00000u, 0x00000000u, -32768, 0},   // rate one
    {435000000u, 0xBFF00000u, 0x00000000u, 32767, 0},   // rate minus one
    {1u, 0x7FEFFFFFu, 0xFFFFFFFFu, -32768, 0},   // largest double
    {1u, 0xFFEFFFFFu, 0xFFFFFFFFu, 32767, 0},   // largest double neg
    {4294967295u, 0x00100000u, 0x00000000u, 0, 0},   // smallest normal
    {3u, 0x3FD55555u, 0x55555555u, 0, 1},   // just below one
    {2147483648u, 0x3EEFFFFFu, 0xFFFFFFFFu, -32767, 0},   // below 2^-16 on 2^31
    {2147483648u, 0x3EF00000u, 0x00000000u, -32768, 0},   // 2^-16 on 2^31
    {32768u, 0x3FEFFFFFu, 0xFFFFFFFFu, -32767, 0},   // just below 32768
    {32767u, 0xBFEFFFFFu, 0xFFFFFFFFu, 32766, 0},   // just below -32767
    {1u, 0x408467FFu, 0xFFFFFFFFu, -652, 0},   // just below 653
    {7u, 0x40AF4180u, 0x00000000u, -28005, 0},   // tiny frequency big rate
    {435000000u, 0x7FF80000u, 0x00000000u, 0, 0},   // NaN
    {435000000u, 0xFFF80000u, 0x00000000u, 0, 0},   // negative NaN
    {435000000u, 0x7FF00000u, 0x00000001u, 0, 0},   // signalling NaN
    {435000000u, 0x7FF00000u, 0x00000000u, -32768, 0},   // infinity
    {435000000u, 0xFFF00000u, 0x00000000u, 32767, 0},   // minus infinity
    {0u, 0x7FF00000u, 0x00000000u, 0, 0},   // infinity on 0 Hz
    {4294967295u, 0x00000000u, 0x00000001u, 0, 0},   // smallest subnormal
    {4294967295u, 0x000FFFFFu, 0xFFFFFFFFu, 0, 0},   // largest subnormal
    {4294967295u, 0x800FFFFFu, 0xFFFFFFFFu, 0, 0},   // negative subnormal
    {435000000u, 0x3EB92F63u, 0x3F85A00Au, -652, 1},   // rounds up to 653 in double
    {435000000u, 0x3F13BF39u, 0xD2EED938u, -32767, 1},   // rounds up to 32768 in double
    {435000001u, 0x3F13BF12u, 0x53B83C2Au, -32766, 1},   // rounds up to 32767 in double
    {435000000u, 0x3E23BF39u, 0xD2EED938u, 0, 1},   // rounds up to 1 in double
};

inline void rate_bytes(uint32_t hi, uint32_t lo, uint8_t out[8])
{
    for (int i = 0; i < 4; ++i) {
        out[i] = (uint8_t)(lo >> (8 * i));
        out[4 + i] = (uint8_t)(hi >> (8 * i));
    }
}

// xorshift32: the same sequence on every build.
struct dop_prng {
    uint32_t x = 0x2545F491u;
    uint32_t next()
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
};

// A frequency and a rate whose product spreads over 2^-2 .. 2^18 Hz: below
// 1 Hz, in range and saturated, either sign, any significand.
inline void dop_random(dop_prng& g, uint32_t* hz, uint32_t* hi, uint32_t* lo)
{
    uint32_t f = g.next() >> (g.next() % 24);
    if (f == 0) f = 1;
    int32_t b = 32;
    while (!(f >> (b - 1))) --b;
    int32_t top = (int32_t)(g.next() % 21) - 2;     // |product| < 2^top
    uint32_t exp = (uint32_t)(top + 1022 - b);
    uint32_t sign = g.next() & 0x80000000u;
    *hz = f;
    *hi = sign | exp << 20 | (g.next() & 0xFFFFFu);
    *lo = g.next();
}

enum : uint16_t { DOP_RANDOM_CASES = 300 };
