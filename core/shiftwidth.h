// The decisions about range rates and products the 16-bit shift cannot
// hold, shared by the exact integer multiply and by the coprocessor path so
// that both give the same shift for every input:
//   NaN, and infinity times 0 Hz, give 0;
//   -0.0, subnormal rates and products below 1 Hz give 0;
//   infinities and products of 32768 Hz or more saturate, to -32768 for a
//   positive rate and to +32767 for a negative one.
// Both paths decide here first; the multiply, x87 or integer, then only
// sees a normal rate whose product is below 65536.
#pragma once
#include <stdint.h>

// The fields of a raw little-endian IEEE double.
struct rawdouble {
    uint32_t lo;        // low 32 bits of the fraction
    uint32_t hi;        // high 20 bits of the fraction
    uint16_t exp;       // biased exponent, 0..2047
    uint8_t neg;        // sign bit
};

inline rawdouble raw_split(const uint8_t b[8])
{
    rawdouble r;
    r.lo = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    uint32_t h = (uint32_t)b[4] | (uint32_t)b[5] << 8 | (uint32_t)b[6] << 16 | (uint32_t)b[7] << 24;
    r.hi = h & 0xFFFFFu;
    r.exp = (uint16_t)(h >> 20 & 0x7FF);
    r.neg = (uint8_t)(h >> 31);
    return r;
}

// The shift -(hz * rate) from the magnitude |hz * rate| truncated toward
// zero, saturated to the signed 16-bit range.
inline int16_t shift_of_magnitude(uint32_t mag, uint8_t neg)
{
    if (neg) return mag >= 32767u ? (int16_t)32767 : (int16_t)mag;
    return mag >= 32768u ? (int16_t)-32768 : (int16_t)-(int32_t)mag;
}

enum : uint32_t { SHIFT_SATURATED = 0xFFFFFFFFu };

// Decides the cases that need no multiply. Returns 1 and sets *shift when
// decided. Otherwise returns 0, and then the rate is a normal number and
// 1 <= |hz * rate| < 65536 is not excluded: the product is below 65536.
inline int shift_decided(uint32_t hz, const rawdouble& r, int16_t* shift)
{
    if (r.exp == 0x7FF) {
        bool nan = r.hi != 0 || r.lo != 0;
        *shift = (nan || hz == 0) ? (int16_t)0 : shift_of_magnitude(SHIFT_SATURATED, r.neg);
        return 1;
    }
    if (hz == 0 || r.exp == 0) {     // zero, -0.0, subnormal: product < 2^-990
        *shift = 0;
        return 1;
    }
    // hz lies in [2^(b-1), 2^b), |rate| in [2^(exp-1023), 2^(exp-1022)).
    // b, the bits of hz (not 0 here): one bit scan, not a loop.
    const int32_t b = 32 - __builtin_clz(hz);
    int32_t top = b + (int32_t)r.exp - 1022;   // |product| < 2^top
    if (top <= 0) {
        *shift = 0;
        return 1;
    }
    if (top - 2 >= 15) {                       // |product| >= 2^(top-2) >= 32768
        *shift = shift_of_magnitude(SHIFT_SATURATED, r.neg);
        return 1;
    }
    return 0;
}
