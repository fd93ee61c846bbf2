// The orbit core's floating-point primitives on DOS: the 387's own
// instructions (compiled with the coprocessor, never linked into the
// driver). The arguments the core passes stay well inside the ranges the
// instructions take: fsin and fcos want |x| < 2^63, f2xm1 |x| <= 1.
#include "platform/fmath.h"
#include <stdint.h>

double fm_sqrt(double x)
{
    asm("fsqrt" : "+t"(x));
    return x;
}

double fm_sin(double x)
{
    asm("fsin" : "+t"(x));
    return x;
}

double fm_cos(double x)
{
    asm("fcos" : "+t"(x));
    return x;
}

double fm_fabs(double x)
{
    asm("fabs" : "+t"(x));
    return x;
}

// fpatan: atan(st1 / st0) in the quadrant of (st0, st1), popping st1.
double fm_atan2(double y, double x)
{
    double r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// fprem reduces by at most 2^63 per step and says with C2 that it is not
// done: repeat until it is. The remainder truncates, as fmod's does.
double fm_fmod(double x, double y)
{
    double r;
    asm("1:\n\t"
        "fprem\n\t"
        "fnstsw %%ax\n\t"
        "sahf\n\t"
        "jp 1b"
        : "=t"(r) : "0"(x), "u"(y) : "ax", "cc");
    return r;
}

// frndint with the rounding control set to down, then the caller's back.
double fm_floor(double x)
{
    uint16_t cw, down;
    asm volatile("fnstcw %0" : "=m"(cw));
    down = (uint16_t)((cw & ~0x0C00) | 0x0400);
    asm volatile("fldcw %2\n\t"
                 "frndint\n\t"
                 "fldcw %3"
                 : "=t"(x) : "0"(x), "m"(down), "m"(cw));
    return x;
}

// x^y = 2^(y log2 x): fyl2x gives t = y log2 x; t splits into its nearest
// whole number i and f = t - i with |f| <= 1/2, which f2xm1 takes; fscale
// multiplies 2^f by 2^i.
double fm_pow(double x, double y)
{
    double r;
    asm("fyl2x\n\t"
        "fld %%st(0)\n\t"
        "frndint\n\t"
        "fxch\n\t"
        "fsub %%st(1), %%st\n\t"
        "f2xm1\n\t"
        "fld1\n\t"
        "faddp\n\t"
        "fscale\n\t"
        "fstp %%st(1)"
        : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
