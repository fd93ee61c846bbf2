#include "core/softmul.h"
#include "core/shiftwidth.h"

// |hz * rate| for a case shift_decided left open: then the rate is normal,
// 1023 - 32 < exp and the product is below 2^16. The rate is
// m * 2^(exp - 1075) with the 53-bit significand m = mh:lo, so the product
// is m * hz shifted right by 1075 - exp: `high` gets bits 32..95 of m * hz,
// *bits0 bits 0..31, and the point lies s = 1075 - exp - 32 (5..51) bits
// into `high`.
static uint64_t product_high(uint32_t hz, const rawdouble& r, uint32_t* bits0, uint32_t* s)
{
    uint32_t mh = r.hi | 0x100000u;
    uint64_t low = (uint64_t)r.lo * hz;
    *bits0 = (uint32_t)low;
    *s = 1075u - r.exp - 32u;
    return (uint64_t)mh * hz + (low >> 32);
}

int soft_product(uint32_t hz, const uint8_t rate[8], uint32_t* whole, uint32_t* frac)
{
    rawdouble r = raw_split(rate);
    int16_t decided;
    if (shift_decided(hz, r, &decided)) return 0;
    uint32_t bits0, s;
    uint64_t high = product_high(hz, r, &bits0, &s);
    *whole = (uint32_t)(high >> s);
    // The 32 bits below the point: the low s bits of `high`, then bits0.
    uint64_t below = high & (((uint64_t)1 << s) - 1);
    *frac = s >= 32 ? (uint32_t)(below >> (s - 32)) : (uint32_t)(below << (32 - s) | bits0 >> s);
    return 1;
}

int16_t soft_shift(uint32_t hz, const uint8_t rate[8])
{
    rawdouble r = raw_split(rate);
    int16_t shift;
    if (shift_decided(hz, r, &shift)) return shift;
    // The shift needs only the whole hertz, not the bits below the point.
    uint32_t bits0, s;
    uint64_t high = product_high(hz, r, &bits0, &s);
    return shift_of_magnitude((uint32_t)(high >> s), r.neg);
}
