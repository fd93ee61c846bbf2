/*
 * Integer angle arithmetic in tenths of a degree: wrapping into one turn, the shortest signed
 * turn, a table cosine, and a squared distance built on the last two.
 */
#include "rotor/angles.h"

int16_t ang_norm(int32_t a)
{
    a %= 3600;
    if (a < 0) a += 3600;
    return (int16_t)a;
}

int16_t ang_diff(int32_t to, int32_t from)
{
    // From 3500 to 100 the difference is -3400, which wraps to 200: a short turn through north.
    int16_t d = ang_norm(to - from);
    return d >= 1800 ? (int16_t)(d - 3600) : d;
}

// cos(k degrees) * 256, k = 0..90, rounded.
static const uint8_t cos_deg[91] = {
    255, 255, 255, 255, 255, 255, 255, 254, 254, 253, 252, 251, 250, 249, 248, 247,
    246, 245, 243, 242, 241, 239, 237, 236, 234, 232, 230, 228, 226, 224, 222, 219,
    217, 215, 212, 210, 207, 204, 202, 199, 196, 193, 190, 187, 184, 181, 178, 175,
    171, 168, 165, 161, 158, 154, 150, 147, 143, 139, 136, 132, 128, 124, 120, 116,
    112, 108, 104, 100, 96, 92, 88, 83, 79, 75, 71, 66, 62, 58, 53, 49,
    44, 40, 36, 31, 27, 22, 18, 13, 9, 4, 0,
};

uint16_t ang_cos256(int16_t el)
{
    if (el < 0) el = (int16_t)-el;
    if (el >= 900) return 0;
    // el is at most 899 here, so k + 1 never passes the table's last entry, 90.
    int16_t k = el / 10, f = el % 10;
    // cos falls by at most 5 per degree: interpolation fits 16 bits
    return (uint16_t)(cos_deg[k] - ((cos_deg[k] - cos_deg[k + 1]) * f + 5) / 10);
}

uint32_t ang_err2(int16_t az1, int16_t el1, int16_t az2, int16_t el2)
{
    int32_t de = (int32_t)el1 - el2;
    int32_t da = ang_diff(az1, az2);
    int32_t ax = da * (int32_t)ang_cos256((int16_t)((el1 + el2) / 2)) / 256;
    de /= 4;
    ax /= 4;
    return (uint32_t)(de * de + ax * ax);
}
