// SGP4 for near-Earth orbits, from the published equations: the secular
// effects of the Earth's zonal harmonics (J2, J4) and of drag with the
// power-density model, then long- and short-period J2/J3 terms. Deep-space
// sets (period 225 minutes or more) need the lunar-solar terms and are
// refused.
#include "orbit/sgp4.h"
#include "orbit/wgs72.h"

using namespace sgp4c;

// Advances the model's mean elements by t minutes, applies drag and the periodic terms, solves
// Kepler's equation and builds the state vector. The model is only read, so times may come in any
// order, also before the epoch, as the pass search needs. The early error returns leave r_km and
// v_kms unwritten; SGP4_DECAYED comes after they are filled. sgp4_init ends with a call at t = 0,
// so each field read here must be set before that.
int sgp4_at(const sgp4_model* m, double t, double r_km[3], double v_kms[3])
{
    const double ke = xke();
    const double vkmpersec = re * ke / 60.0;

    // Secular gravity and drag.
    double xmdf = m->mo + m->mdot * t;
    double argpdf = m->argpo + m->argpdot * t;
    double nodedf = m->nodeo + m->nodedot * t;
    double argpm = argpdf;
    double mm = xmdf;
    double t2 = t * t;
    double nodem = nodedf + m->nodecf * t2;
    double tempa = 1.0 - m->cc1 * t;
    double tempe = m->bstar * m->cc4 * t;
    double templ = m->t2cof * t2;
    // The test cannot be dropped for a low perigee: initialisation zeroes d2 to d4 and t3cof to
    // t5cof then, but not omgcof, xmcof and cc5.
    if (!m->isimp) {
        double delomg = m->omgcof * t;
        double delmtemp = 1.0 + m->eta * fm_cos(xmdf);
        double delm = m->xmcof * (delmtemp * delmtemp * delmtemp - m->delmo);
        double temp = delomg + delm;
        // What the mean anomaly gains the argument of perigee loses, so their sum, and with it the
        // mean longitude, stays the same.
        mm = xmdf + temp;
        argpm = argpdf - temp;
        double t3 = t2 * t, t4 = t3 * t;
        tempa = tempa - m->d2 * t2 - m->d3 * t3 - m->d4 * t4;
        tempe = tempe + m->bstar * m->cc5 * (fm_sin(mm) - m->sinmao);
        templ = templ + m->t3cof * t3 + t4 * (m->t4cof + t * m->t5cof);
    }

    double nm = m->no;
    if (nm <= 0.0) return SGP4_MEANMOTION;
    // Drag shrinks the semi-major axis by tempa squared, and the mean motion follows from the new
    // axis: tempa = 0.99 gives 0.9801 of the axis and about 1.031 times the motion.
    double am = fm_pow(ke / nm, x2o3) * tempa * tempa;
    nm = ke / fm_pow(am, 1.5);
    double em = m->ecco - tempe;
    // Drag may push a nearly circular orbit slightly below zero: -0.0005 is accepted and raised to
    // 1e-6 on the next line, -0.002 is an error. The upper bound keeps 1 - em * em positive for
    // the division below.
    if (em >= 1.0 || em < -0.001) return SGP4_ECC;
    if (em < 1.0e-6) em = 1.0e-6;
    mm = mm + m->no * templ;
    double xlm = mm + argpm + nodem;
    nodem = fm_fmod(nodem, two_pi);
    argpm = fm_fmod(argpm, two_pi);
    xlm = fm_fmod(xlm, two_pi);
    mm = fm_fmod(xlm - argpm - nodem, two_pi);

    // Long-period periodics (J3).
    double axnl = em * fm_cos(argpm);
    double temp = 1.0 / (am * (1.0 - em * em));
    double aynl = em * fm_sin(argpm) + temp * m->aycof;
    double xl = mm + argpm + nodem + temp * m->xlcof * axnl;

    // Kepler's equation in the equinoctial-like variables, by Newton's
    // steps held to 0.95 radians each.
    double u = fm_fmod(xl - nodem, two_pi);
    double eo1 = u, tem5 = 9999.9, sineo1 = 0.0, coseo1 = 1.0;
    // The large first tem5 only lets the loop start. It ends once a step is below 1e-12, or after
    // ten steps, which is not reported as an error.
    for (int ktr = 1; fm_fabs(tem5) >= 1.0e-12 && ktr <= 10; ++ktr) {
        sineo1 = fm_sin(eo1);
        coseo1 = fm_cos(eo1);
        // tem5 is first the derivative, then, divided into the residual, the step itself.
        tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
        tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
        if (fm_fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
        eo1 = eo1 + tem5;
    }

    // Short-period periodics (J2).
    double ecose = axnl * coseo1 + aynl * sineo1;
    double esine = axnl * sineo1 - aynl * coseo1;
    double el2 = axnl * axnl + aynl * aynl;
    double pl = am * (1.0 - el2);
    // The J3 term in aynl can lift el2 above 1 although em passed its check; this must be caught
    // before the square roots of pl and 1 - el2.
    if (pl < 0.0) return SGP4_SEMILATUS;
    double rl = am * (1.0 - ecose);
    double rdotl = fm_sqrt(am) * esine / rl;
    double rvdotl = fm_sqrt(pl) / rl;
    double betal = fm_sqrt(1.0 - el2);
    temp = esine / (1.0 + betal);
    double sinu = am / rl * (sineo1 - aynl - axnl * temp);
    double cosu = am / rl * (coseo1 - axnl + aynl * temp);
    double su = fm_atan2(sinu, cosu);
    double sin2u = (cosu + cosu) * sinu;
    double cos2u = 1.0 - 2.0 * sinu * sinu;
    temp = 1.0 / pl;
    double temp1 = 0.5 * j2 * temp;
    double temp2 = temp1 * temp;

    double mrt = rl * (1.0 - 1.5 * temp2 * betal * m->con41) + 0.5 * temp1 * m->x1mth2 * cos2u;
    su = su - 0.25 * temp2 * m->x7thm1 * sin2u;
    double xnode = nodem + 1.5 * temp2 * m->cosio * sin2u;
    double xinc = m->inclo + 1.5 * temp2 * m->cosio * m->sinio * cos2u;
    double mvt = rdotl - nm * temp1 * m->x1mth2 * sin2u / ke;
    double rvdot = rvdotl + nm * temp1 * (m->x1mth2 * cos2u + 1.5 * m->con41) / ke;

    // Orientation vectors, then position and velocity.
    double sinsu = fm_sin(su), cossu = fm_cos(su);
    double snod = fm_sin(xnode), cnod = fm_cos(xnode);
    double sini = fm_sin(xinc), cosi = fm_cos(xinc);
    double xmx = -snod * cosi, xmy = cnod * cosi;
    // u points from the Earth's centre to the satellite, v is perpendicular to it in the orbital
    // plane, in the direction of motion. Position is the radius along u; velocity is mvt along u
    // plus rvdot along v.
    double ux = xmx * sinsu + cnod * cossu;
    double uy = xmy * sinsu + snod * cossu;
    double uz = sini * sinsu;
    double vx = xmx * cossu - cnod * sinsu;
    double vy = xmy * cossu - snod * sinsu;
    double vz = sini * cossu;
    r_km[0] = mrt * ux * re;
    r_km[1] = mrt * uy * re;
    r_km[2] = mrt * uz * re;
    v_kms[0] = (mvt * ux + rvdot * vx) * vkmpersec;
    v_kms[1] = (mvt * uy + rvdot * vy) * vkmpersec;
    v_kms[2] = (mvt * uz + rvdot * vz) * vkmpersec;

    // Below the Earth's surface: the satellite has decayed.
    if (mrt < 1.0) return SGP4_DECAYED;
    return SGP4_OK;
}

// Uses the mean motion at the epoch, without drag. It also works after SGP4_DEEPSPACE, since no is
// stored before that return.
double sgp4_period_min(const sgp4_model* m)
{
    return two_pi / m->no;
}
