#!/usr/bin/python3
"""sgp4pass: real satellite passes over the station, from two-line element
sets propagated with SGP4 (Debian's python3-sgp4), as the bench and the
tracking-accuracy report use them.

    sgp4pass.py list
    sgp4pass.py tables DIR
    sgp4pass.py write NAME [--from S] [--to S] [--period TICKS]
                           [--f1 HZ] [--f2 HZ] [--schedule FILE] [--truth FILE]

`list` prints the passes of the catalogue (tools/orbits/passes.txt) as the
search finds them; `tables` writes the truth of every catalogue pass over
its whole stretch to DIR/NAME.csv, which the host tools read; `write` writes
one pass's truth and the partner's schedule file, --from/--to in seconds
from closest approach (default: the whole stretch, from STRETCH_BEFORE_S
before the satellite rises to STRETCH_AFTER_S after it sets), tick 0 and
the first delivery at --from.

Every pass is found by searching forward from its element set's epoch, so
nothing depends on today's date.

The model, stated because the figures depend on it:
- SGP4 (WGS-72 constants, as the element sets are made) gives the
  satellite's position and velocity in the TEME frame.
- TEME to the Earth-fixed frame by a rotation through the Greenwich mean
  sidereal time (IAU 1982), with UT1 taken as UTC (under 0.9 s, a few
  metres of the Earth's surface) and polar motion left out (tens of
  metres). The Earth-fixed velocity loses the Earth's rotation
  (omega x r), so the range rate is the one a station on the turning
  Earth sees.
- The station is a geodetic point on the WGS-84 ellipsoid; elevation is
  against its ellipsoid normal, above a 0 degree horizon, without
  refraction.
- Frequencies follow the first-order Doppler law the driver applies:
  received = sent * (1 - range_rate / c), range rate positive while the
  satellite recedes. Band 2 is a downlink: its truth is what the station
  receives when the satellite sends band 2's base frequency,
  base * (1 - range_rate / c). Band 1 is an uplink: its truth is what the
  station must transmit for the satellite to receive band 1's base
  frequency, the same law solved for the sent frequency,
  base / (1 - range_rate / c). The driver's transmit correction (`/it`) is
  the first-order form of it, base * (1 + range_rate / c), under 0.1 Hz
  from it on these passes. Light time (a few milliseconds) and
  relativistic terms (below 1e-9 of the frequency) are left out.
- Time runs in PC timer ticks, TICKS_PER_S per second, from tick 0.
"""

import math
import os
import struct
import sys

from sgp4.api import Satrec, WGS72
from sgp4.conveniences import sat_epoch_datetime
from sgp4.propagation import gstime

TICKS_PER_S = 18.2065
C_M_S = 299792458.0
EARTH_ROTATION = 7.292115e-5          # rad/s
WGS84_A_KM = 6378.137
WGS84_F = 1 / 298.257223563
STRETCH_BEFORE_S = 120.0              # table starts this long before rise
STRETCH_AFTER_S = 90.0                # ... and ends this long after set
SEARCH_DAYS = 7.0                     # how far past the epoch passes are sought
SCAN_STEP_S = 20.0                    # coarse step of the search

HERE = os.path.dirname(os.path.abspath(__file__))
ORBITS = os.path.join(HERE, "orbits")


class Station:
    def __init__(self, lat_deg, lon_deg, height_m, name):
        self.lat_deg, self.lon_deg, self.height_m, self.name = lat_deg, lon_deg, height_m, name
        lat, lon = math.radians(lat_deg), math.radians(lon_deg)
        e2 = WGS84_F * (2 - WGS84_F)
        n = WGS84_A_KM / math.sqrt(1 - e2 * math.sin(lat) ** 2)
        h = height_m / 1000.0
        self.ecef = ((n + h) * math.cos(lat) * math.cos(lon),
                     (n + h) * math.cos(lat) * math.sin(lon),
                     (n * (1 - e2) + h) * math.sin(lat))
        self.up = (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))


class Satellite:
    def __init__(self, path):
        lines = [l.rstrip("\n") for l in open(path) if l.strip() and not l.startswith("#")]
        if len(lines) != 3 or not lines[1].startswith("1 ") or not lines[2].startswith("2 "):
            raise ValueError(f"{path}: expected a name line and the two element lines")
        self.name, self.line1, self.line2 = lines[0].strip(), lines[1], lines[2]
        self.sat = Satrec.twoline2rv(self.line1, self.line2, WGS72)
        self.epoch = sat_epoch_datetime(self.sat)

    def teme(self, t_s):
        """Position (km) and velocity (km/s) in TEME, t_s seconds after the epoch."""
        err, r, v = self.sat.sgp4_tsince(t_s / 60.0)
        if err:
            raise RuntimeError(f"{self.name}: SGP4 error {err} at {t_s:.1f} s past the epoch")
        return r, v

    def gmst(self, t_s):
        return gstime(self.sat.jdsatepoch + (self.sat.jdsatepochF + t_s / 86400.0))


def look(sat, station, t_s):
    """(elevation in degrees, range in km, range rate in km/s) at t_s past the epoch."""
    r, v = sat.teme(t_s)
    th = sat.gmst(t_s)
    c, s = math.cos(th), math.sin(th)
    # TEME -> Earth-fixed: rotate by -GMST about z; the Earth-fixed velocity
    # loses the frame's rotation, omega x r.
    x, y, z = c * r[0] + s * r[1], -s * r[0] + c * r[1], r[2]
    vx = c * v[0] + s * v[1] + EARTH_ROTATION * y
    vy = -s * v[0] + c * v[1] - EARTH_ROTATION * x
    vz = v[2]
    dx, dy, dz = x - station.ecef[0], y - station.ecef[1], z - station.ecef[2]
    rng = math.sqrt(dx * dx + dy * dy + dz * dz)
    rate = (dx * vx + dy * vy + dz * vz) / rng
    up = (dx * station.up[0] + dy * station.up[1] + dz * station.up[2]) / rng
    return math.degrees(math.asin(up)), rng, rate


def elevation(sat, station, t_s):
    return look(sat, station, t_s)[0]


def bisect(f, a, b, tol=1e-4):
    """Root of f in [a, b], f(a) and f(b) of opposite signs."""
    fa = f(a)
    while b - a > tol:
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm > 0) == (fa > 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def argmax(f, a, b, tol=1e-4):
    """Where the unimodal f peaks in [a, b] (golden-section search)."""
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tol:
        if fc > fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return 0.5 * (a + b)


class Pass:
    """Times in seconds past the element set's epoch."""

    def __init__(self, sat, station, rise, set_):
        self.sat, self.station, self.rise, self.set = sat, station, rise, set_
        self.culmination = argmax(lambda t: elevation(sat, station, t), rise, set_)
        self.max_el = elevation(sat, station, self.culmination)
        # Closest approach: the range rate changes sign (approaching before).
        self.tca = bisect(lambda t: look(sat, station, t)[2], rise, set_)


def passes(sat, station, days=SEARCH_DAYS):
    """Every pass that starts within `days` after the epoch, in order."""
    end = days * 86400.0
    t, up = 0.0, elevation(sat, station, 0.0) > 0
    while t < end:
        t2 = t + SCAN_STEP_S
        up2 = elevation(sat, station, t2) > 0
        if up2 and not up:
            rise = bisect(lambda x: elevation(sat, station, x), t, t2)
            s = t2
            while elevation(sat, station, s) > 0:
                s += SCAN_STEP_S
            set_ = bisect(lambda x: elevation(sat, station, x), s - SCAN_STEP_S, s)
            yield Pass(sat, station, rise, set_)
            t, up = s, False
            continue
        t, up = t2, up2


class Entry:
    def __init__(self, name, tle, f1, f2, el_from, el_to):
        self.name, self.tle = name, tle
        self.f1, self.f2 = int(f1), int(f2)
        self.el_from, self.el_to = float(el_from), float(el_to)


def catalogue(path=os.path.join(ORBITS, "passes.txt")):
    """The station and the catalogue's entries."""
    station, entries = None, []
    for line in open(path):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "station":
            station = Station(float(words[1]), float(words[2]), float(words[3]), " ".join(words[4:]))
        else:
            entries.append(Entry(*words))
    if station is None:
        raise ValueError(f"{path}: no station line")
    return station, entries


def find(entry, station):
    """The first pass after the epoch whose maximum elevation lies in the entry's range."""
    sat = Satellite(os.path.join(ORBITS, entry.tle))
    for p in passes(sat, station):
        if entry.el_from <= p.max_el <= entry.el_to:
            return p
    raise RuntimeError(f"{entry.name}: no pass with a maximum elevation of {entry.el_from:g} to "
                       f"{entry.el_to:g} degrees within {SEARCH_DAYS:g} days of the epoch")


def utc(sat, t_s):
    import datetime
    return (sat.epoch + datetime.timedelta(seconds=t_s)).strftime("%Y-%m-%d %H:%M:%S.%f")[:-3] + " UTC"


def tick_times(p, from_s, to_s):
    """Pass times (seconds past the epoch) of ticks 0, 1, ... covering [from_s, to_s] around TCA."""
    n = int(math.floor((to_s - from_s) * TICKS_PER_S)) + 1
    return [p.tca + from_s + i / TICKS_PER_S for i in range(n)]


def rr_over_c(rate_m_s):
    """The value the predictor delivers, from the range rate the truth file holds."""
    return rate_m_s / C_M_S


def received_hz(base, rr):
    """What the station receives of a signal the satellite sends on base."""
    return base * (1 - rr)


def transmit_hz(base, rr):
    """What the station transmits for the satellite to receive base."""
    return base / (1 - rr)


def write_truth(path, entry, p, from_s, to_s, f1, f2):
    """Truth per tick as CSV, after '#' lines that describe the pass; the
    range rate is written to the last bit, so a reader gets the same double."""
    sat, st = p.sat, p.station
    t0 = p.tca + from_s
    head = [
        ("pass", entry.name),
        ("satellite", sat.name),
        ("tle1", sat.line1),
        ("tle2", sat.line2),
        ("tle_epoch", sat.epoch.strftime("%Y-%m-%d %H:%M:%S.%f")[:-3] + " UTC"),
        ("station", f"{st.name}, {st.lat_deg:.4f} N {st.lon_deg:.4f} E, {st.height_m:.0f} m"),
        ("band1_hz", entry.f1),
        ("band2_hz", entry.f2),
        ("band1_truth", "transmit: base / (1 - range_rate / c)"),
        ("band2_truth", "receive: base * (1 - range_rate / c)"),
        ("tca_utc", utc(sat, p.tca)),
        ("tca_past_epoch_s", repr(p.tca)),
        ("rise_s", repr(p.rise - p.tca)),
        ("culmination_s", repr(p.culmination - p.tca)),
        ("set_s", repr(p.set - p.tca)),
        ("max_elevation_deg", repr(p.max_el)),
        ("rise_utc", utc(sat, p.rise)),
        ("set_utc", utc(sat, p.set)),
        ("t0_s", repr(from_s)),
        ("ticks_per_s", repr(TICKS_PER_S)),
    ]
    rates = []
    with open(path, "w") as f:
        for k, v in head:
            f.write(f"# {k}: {v}\n")
        f.write("tick,t_from_tca_s,elevation_deg,range_rate_m_s,f1_true_hz,f2_true_hz\n")
        for i, t in enumerate(tick_times(p, from_s, to_s)):
            el, _, rate = look(sat, st, t)
            rate_m_s = rate * 1000.0
            rates.append(rate_m_s)
            rr = rr_over_c(rate_m_s)
            f.write(f"{i},{t - p.tca:.4f},{el:.4f},{rate_m_s!r},{transmit_hz(f1, rr):.3f},"
                    f"{received_hz(f2, rr):.3f}\n")
    return rates


def write_schedule(path, period, values):
    """The partner's schedule file: uint16 period, uint16 count, count doubles, little-endian."""
    with open(path, "wb") as f:
        f.write(struct.pack("<HH", period, len(values)))
        for v in values:
            f.write(struct.pack("<d", v))


def stretch(p):
    return p.rise - p.tca - STRETCH_BEFORE_S, p.set - p.tca + STRETCH_AFTER_S


def usage():
    sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
    return 2


def main(argv):
    if not argv:
        return usage()
    station, entries = catalogue()
    cmd = argv[0]
    if cmd == "list" and len(argv) == 1:
        print(f"station: {station.name}, {station.lat_deg:.4f} N {station.lon_deg:.4f} E, {station.height_m:.0f} m")
        for e in entries:
            p = find(e, station)
            print(f"{e.name:12} {p.sat.name:12} rise {utc(p.sat, p.rise)}  max {p.max_el:5.1f} deg  "
                  f"{p.set - p.rise:5.0f} s above the horizon")
        return 0
    if cmd == "tables" and len(argv) == 2:
        os.makedirs(argv[1], exist_ok=True)
        for e in entries:
            p = find(e, station)
            a, b = stretch(p)
            write_truth(os.path.join(argv[1], e.name + ".csv"), e, p, a, b, e.f1, e.f2)
        return 0
    if cmd == "write" and len(argv) >= 2:
        byname = {e.name: e for e in entries}
        if argv[1] not in byname:
            sys.stderr.write(f"sgp4pass: no pass {argv[1]} in the catalogue\n")
            return 2
        e = byname[argv[1]]
        opts = {"--from": None, "--to": None, "--period": "18", "--f1": str(e.f1), "--f2": str(e.f2),
                "--schedule": None, "--truth": None}
        rest = argv[2:]
        if len(rest) % 2 or any(k not in opts for k in rest[0::2]):
            return usage()
        opts.update(dict(zip(rest[0::2], rest[1::2])))
        p = find(e, station)
        a, b = stretch(p)
        a = float(opts["--from"]) if opts["--from"] is not None else a
        b = float(opts["--to"]) if opts["--to"] is not None else b
        period = int(opts["--period"])
        if b < a or not 1 <= period <= 65535:
            sys.stderr.write("sgp4pass: --to must not lie before --from; 1 <= period <= 65535\n")
            return 2
        truth = opts["--truth"] or os.devnull
        rates = write_truth(truth, e, p, a, b, float(opts["--f1"]), float(opts["--f2"]))
        values = [rr_over_c(r) for r in rates[::period]]
        if opts["--schedule"]:
            write_schedule(opts["--schedule"], period, values)
        print(f"{e.name}: {p.sat.name}, max elevation {p.max_el:.1f} deg, horizon to horizon "
              f"{p.set - p.rise:.0f} s, {len(rates)} ticks from {a:+.1f} s, {len(values)} deliveries")
        return 0
    return usage()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
