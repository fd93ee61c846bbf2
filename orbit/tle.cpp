// Two-line element sets.
#include "orbit/tle.h"

int tle_find(const char* text, uint32_t len, const char* want, tle* out, tle_error* err)
{
    (void)text; (void)len; (void)want; (void)out; (void)err;
    return TLE_NOT_FOUND;
}
