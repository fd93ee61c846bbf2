#include "core/fpushift.h"
#include "core/shiftwidth.h"
#include "platform/fpu.h"

// Everything the 16-bit shift cannot hold is decided on the raw bits first,
// so the coprocessor only multiplies a normal rate whose product is below
// 65536, and both paths give the same shift.
int16_t fpu_shift(uint32_t hz, const uint8_t rate[8])
{
    rawdouble r = raw_split(rate);
    int16_t shift;
    if (shift_decided(hz, r, &shift)) return shift;
    return shift_of_magnitude(fpu_mul_trunc(hz, rate), r.neg);
}
