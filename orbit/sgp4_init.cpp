// SGP4's initialisation from an element set: Brouwer's mean motion from
// the set's, the drag coefficients of the power-density model, the secular
// rates. What a program needs once, at its start.
#include "orbit/sgp4.h"
#include "orbit/wgs72.h"

using namespace sgp4c;

// Fills the model once, so that sgp4_at only has to evaluate it for each time. The mean motion is
// recovered first, because the axis, the drag coefficients and the secular rates all build on it;
// a trial run at the epoch then gives the returned status. After SGP4_DEEPSPACE only the elements
// and the mean motion are set, so such a model must not be passed to sgp4_at.
int sgp4_init(sgp4_model* m, const tle* t)
{
    const double ke = xke();
    m->bstar = t->bstar;
    m->ecco = t->ecc;
    m->inclo = t->incl_deg * deg;
    m->nodeo = t->raan_deg * deg;
    m->argpo = t->argp_deg * deg;
    m->mo = t->manom_deg * deg;
    // Revolutions a day to radians a minute: 15.5 becomes about 0.0676, a period of some 93
    // minutes.
    double no_kozai = t->mean_motion * two_pi / 1440.0;

    // Brouwer's mean motion and semi-major axis from the set's (Kozai's).
    double ecco = m->ecco;
    double eccsq = ecco * ecco;
    double omeosq = 1.0 - eccsq;
    double rteosq = fm_sqrt(omeosq);
    double cosio = fm_cos(m->inclo), sinio = fm_sin(m->inclo);
    double cosio2 = cosio * cosio;
    // ak is a first axis from the uncorrected motion. The J2 correction del is computed from it,
    // then once more from the improved axis adel, and that second value corrects the motion.
    double ak = fm_pow(ke / no_kozai, x2o3);
    double d1 = 0.75 * j2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
    double del = d1 / (ak * ak);
    double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
    del = d1 / (adel * adel);
    double no = no_kozai / (1.0 + del);
    m->no = no;
    // The limit applies to the recovered mean motion, so a set very close to 6.4 revolutions a day
    // is judged by the corrected value.
    if (two_pi / no >= 225.0) return SGP4_DEEPSPACE;

    double ao = fm_pow(ke / no, x2o3);
    double po = ao * omeosq;
    double con42 = 1.0 - 5.0 * cosio2;
    double con41 = -con42 - cosio2 - cosio2;
    // con41 works out as 3 cos² i - 1. con42, 1 - 5 cos² i, is zero near 63.4 degrees, where the
    // main drift of the perigee vanishes.
    double posq = po * po;
    double rp = ao * (1.0 - ecco);
    m->ao = ao;
    m->cosio = cosio;
    m->sinio = sinio;
    m->con41 = con41;

    // rp is measured from the Earth's centre in Earth radii, hence the added 1 to a height of 220
    // km.
    m->isimp = rp < (220.0 / re + 1.0) ? 1 : 0;
    // The density function's parameter s, lowered for a low perigee.
    double sfour = 78.0 / re + 1.0;
    double q = (120.0 - 78.0) / re;
    double perige = (rp - 1.0) * re;
    if (perige < 156.0) {
        // sfour is a height in km until the last line of this block turns it into a distance from
        // the centre. A perigee of 130 km gives 52, and q spans the 68 km up to 120. The limits
        // join without a jump: 156 gives the usual 78, and 98 gives 20.
        sfour = perige - 78.0;
        if (perige < 98.0) sfour = 20.0;
        q = (120.0 - sfour) / re;
        sfour = sfour / re + 1.0;
    }
    double qzms24 = q * q * q * q;
    double pinvsq = 1.0 / posq;
    double tsi = 1.0 / (ao - sfour);
    double eta = ao * ecco * tsi;
    double etasq = eta * eta;
    double eeta = ecco * eta;
    // The absolute value keeps the base of the power 3.5 below from going negative when eta
    // exceeds 1.
    double psisq = fm_fabs(1.0 - etasq);
    double coef = qzms24 * tsi * tsi * tsi * tsi;
    double coef1 = coef / fm_pow(psisq, 3.5);
    double cc2 = coef1 * no *
                 (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                  0.375 * j2 * tsi / psisq * con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    double cc1 = m->bstar * cc2;
    double cc3 = 0.0;
    // Division by the eccentricity would blow up for a nearly circular orbit, so up to 1e-4 this
    // term stays zero; xmcof below follows the same rule.
    if (ecco > 1.0e-4) cc3 = -2.0 * coef * tsi * j3oj2 * no * sinio / ecco;
    double x1mth2 = 1.0 - cosio2;
    m->cc1 = cc1;
    m->x1mth2 = x1mth2;
    m->eta = eta;
    m->cc4 = 2.0 * no * coef1 * ao * omeosq *
             (eta * (2.0 + 0.5 * etasq) + ecco * (0.5 + 2.0 * etasq) -
              j2 * tsi / (ao * psisq) *
                  (-3.0 * con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                   0.75 * x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * fm_cos(2.0 * m->argpo)));
    m->cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

    // Secular rates of the mean anomaly, perigee and node (J2, J4).
    double cosio4 = cosio2 * cosio2;
    // temp1 carries the first-order J2 effect, temp2 its square and temp3 that of J4; the three
    // rates below are sums of these.
    double temp1 = 1.5 * j2 * pinvsq * no;
    double temp2 = 0.5 * temp1 * j2 * pinvsq;
    double temp3 = -0.46875 * j4 * pinvsq * pinvsq * no;
    m->mdot = no + 0.5 * temp1 * rteosq * con41 +
              0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
    m->argpdot = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
                 temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
    // Negative for inclinations below 90 degrees, so the node drifts westward; beyond 90 degrees
    // it drifts eastward.
    double xhdot1 = -temp1 * cosio;
    m->nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
    m->omgcof = m->bstar * cc3 * fm_cos(m->argpo);
    m->xmcof = 0.0;
    if (ecco > 1.0e-4) m->xmcof = -x2o3 * coef * m->bstar / eeta;
    m->nodecf = 3.5 * omeosq * xhdot1 * cc1;
    m->t2cof = 1.5 * cc1;
    // The long-period term divides by 1 + cos i: keep it finite at 180 degrees.
    double den = fm_fabs(cosio + 1.0) > 1.5e-12 ? 1.0 + cosio : 1.5e-12;
    m->xlcof = -0.25 * j3oj2 * sinio * (3.0 + 5.0 * cosio) / den;
    m->aycof = -0.5 * j3oj2 * sinio;
    double delmotemp = 1.0 + eta * fm_cos(m->mo);
    // delmo and sinmao are the epoch values that sgp4_at subtracts, so that its drag corrections
    // start from zero at t = 0.
    m->delmo = delmotemp * delmotemp * delmotemp;
    m->sinmao = fm_sin(m->mo);
    m->x7thm1 = 7.0 * cosio2 - 1.0;

    m->d2 = m->d3 = m->d4 = m->t3cof = m->t4cof = m->t5cof = 0.0;
    if (!m->isimp) {
        double cc1sq = cc1 * cc1;
        // The order matters: d3 and d4 build on d2 through temp, and the t coefficients on all
        // three.
        m->d2 = 4.0 * ao * tsi * cc1sq;
        double temp = m->d2 * tsi * cc1 / 3.0;
        m->d3 = (17.0 * ao + sfour) * temp;
        m->d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * cc1;
        m->t3cof = m->d2 + 2.0 * cc1sq;
        m->t4cof = 0.25 * (3.0 * m->d3 + cc1 * (12.0 * m->d2 + 10.0 * cc1sq));
        m->t5cof = 0.2 * (3.0 * m->d4 + 12.0 * cc1 * m->d3 + 6.0 * m->d2 * m->d2 +
                          15.0 * cc1sq * (2.0 * m->d2 + cc1sq));
    }

    // The model's own conditions at the epoch decide whether the set is usable.
    double r[3], v[3];
    return sgp4_at(m, 0.0, r, v);
}

// Gives a constant string for every value, never null. pass_find returns model errors with 100
// added, so take that off before asking here.
const char* sgp4_text(int status)
{
    switch (status) {
    case SGP4_OK: return "no error";
    case SGP4_ECC: return "mean eccentricity out of range (the orbit has decayed or the set is wrong)";
    case SGP4_MEANMOTION: return "mean motion not positive";
    case SGP4_PERTECC: return "perturbed eccentricity out of range";
    case SGP4_SEMILATUS: return "semi-latus rectum negative (the orbit has decayed)";
    case SGP4_DECAYED: return "the satellite has decayed (below the Earth's surface)";
    case SGP4_DEEPSPACE: return "deep-space orbit (period of 225 minutes or more): not supported";
    default: return "unknown SGP4 error";
    }
}
