// Look angles and range rate from a TEME state: the model that the bench's
// truth (tools/sgp4pass.py) states, so that the two agree to rounding.
#include "orbit/observer.h"
#include "platform/fmath.h"

static const double deg = 0.017453292519943295;
static const double earth_rotation = 7.292115e-5;     // rad/s
static const double wgs84_a_km = 6378.137;
static const double wgs84_f = 1.0 / 298.257223563;

void observe(const station* s, jdate when, const double r_km[3], const double v_kms[3], look* out)
{
    double lat = s->lat_deg * deg, lon = s->lon_deg * deg;
    double slat = fm_sin(lat), clat = fm_cos(lat), slon = fm_sin(lon), clon = fm_cos(lon);
    double e2 = wgs84_f * (2.0 - wgs84_f);
    double n = wgs84_a_km / fm_sqrt(1.0 - e2 * slat * slat);
    double h = s->alt_m / 1000.0;
    double sx = (n + h) * clat * clon, sy = (n + h) * clat * slon, sz = (n * (1.0 - e2) + h) * slat;

    // TEME to Earth-fixed: a rotation by -GMST about z; the Earth-fixed
    // velocity loses the frame's turning, omega x r.
    double th = gmst_rad(when);
    double c = fm_cos(th), sn = fm_sin(th);
    double x = c * r_km[0] + sn * r_km[1], y = -sn * r_km[0] + c * r_km[1], z = r_km[2];
    double vx = c * v_kms[0] + sn * v_kms[1] + earth_rotation * y;
    double vy = -sn * v_kms[0] + c * v_kms[1] - earth_rotation * x;
    double vz = v_kms[2];

    double dx = x - sx, dy = y - sy, dz = z - sz;
    double range = fm_sqrt(dx * dx + dy * dy + dz * dz);
    double east = -slon * dx + clon * dy;
    double north = -slat * clon * dx - slat * slon * dy + clat * dz;
    double up = clat * clon * dx + clat * slon * dy + slat * dz;
    double az = fm_atan2(east, north) / deg;
    if (az < 0.0) az += 360.0;
    out->az_deg = az;
    out->el_deg = fm_atan2(up, fm_sqrt(east * east + north * north)) / deg;
    out->range_km = range;
    out->rate_kms = (dx * vx + dy * vy + dz * vz) / range;
}

double rate_over_c(const look* l)
{
    return l->rate_kms / 299792.458;
}
