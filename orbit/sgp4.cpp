// SGP4, near-Earth.
#include "orbit/sgp4.h"

int sgp4_init(sgp4_model* m, const tle* t)
{
    (void)m; (void)t;
    return SGP4_DEEPSPACE;
}

int sgp4_at(const sgp4_model* m, double tsince_min, double r_km[3], double v_kms[3])
{
    (void)m; (void)tsince_min; (void)r_km; (void)v_kms;
    return SGP4_DECAYED;
}

const char* sgp4_text(int status)
{
    (void)status;
    return "";
}
