// SGP4, the near-Earth part of the published model (Spacetrack Report
// No. 3 as revised in 2006), with the WGS-72 constants the element sets
// are fitted with. Orbits of 225 minutes or more (deep space) are refused.
#pragma once
#include <stdint.h>
#include "orbit/tle.h"

// Every constant of one element set, after initialisation.
struct sgp4_model {
    // The elements: radians, radians a minute (no: the mean motion
    // recovered from the set's, Brouwer's), earth radii.
    double bstar, ecco, inclo, nodeo, argpo, mo, no;
    int32_t isimp;                    // 1 when perigee < 220 km: the drag series is cut short
    double ao, con41, x1mth2, x7thm1, cosio, sinio;
    double eta, cc1, cc4, cc5, d2, d3, d4, delmo, sinmao;
    double mdot, argpdot, nodedot, nodecf, omgcof, xmcof;
    double t2cof, t3cof, t4cof, t5cof, xlcof, aycof;
};

enum sgp4_status { SGP4_OK = 0, SGP4_ECC = 1, SGP4_MEANMOTION = 2, SGP4_PERTECC = 3,
                   SGP4_SEMILATUS = 4, SGP4_DECAYED = 6, SGP4_DEEPSPACE = 10 };
                   // 1..6 as the published model numbers them; 10 = period >= 225 min (refused)

// SGP4_OK, SGP4_DEEPSPACE, or the model's error at the epoch itself.
int sgp4_init(sgp4_model* m, const tle* t);
// Position (km) and velocity (km/s) in TEME, tsince_min minutes after the
// epoch. SGP4_OK or the model's error; r and v are not to be used then.
int sgp4_at(const sgp4_model* m, double tsince_min, double r_km[3], double v_kms[3]);
// The orbital period in minutes of an initialised model.
double sgp4_period_min(const sgp4_model* m);
// A sentence for each status, for callers' messages.
const char* sgp4_text(int status);
