#!/usr/bin/python3
"""The SGP4 pass model against an independent computation: a fine-step scan
of the elevation straight from the propagator's positions, with the station
carried into the propagator's frame (TEME) by the Earth's rotation instead of
the satellite into the Earth-fixed frame; and the files the tool writes."""

import math
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path.insert(0, TOOLS)
sys.dont_write_bytecode = True   # nothing written into the source tree
import sgp4pass  # noqa: E402

from sgp4.api import Satrec, WGS72  # noqa: E402
from sgp4.propagation import gstime  # noqa: E402

SCAN_STEP_S = 0.1


class Independent:
    """Elevation and range of the satellite seen from the station, both in TEME."""

    def __init__(self, tle_path, lat_deg, lon_deg, height_m):
        lines = [l.strip() for l in open(tle_path) if l.strip() and not l.startswith("#")]
        self.sat = Satrec.twoline2rv(lines[1], lines[2], WGS72)
        a, f = 6378.137, 1 / 298.257223563
        b = a * (1 - f)
        lat, self.lon = math.radians(lat_deg), math.radians(lon_deg)
        # Geocentric radius and latitude of the geodetic point, then its height
        # along the normal.
        n = a * a / math.hypot(a * math.cos(lat), b * math.sin(lat))
        h = height_m / 1000.0
        self.rho_xy = (n + h) * math.cos(lat)
        self.z = (n * (b / a) ** 2 + h) * math.sin(lat)
        self.lat = lat

    def at(self, t_s):
        """(elevation deg, range km), t_s seconds after the epoch."""
        jd, fr = self.sat.jdsatepoch, self.sat.jdsatepochF + t_s / 86400.0
        err, r, _ = self.sat.sgp4(jd, fr)
        assert err == 0
        # The station's longitude in TEME is its longitude plus the sidereal angle.
        lam = self.lon + gstime(jd + fr)
        st = (self.rho_xy * math.cos(lam), self.rho_xy * math.sin(lam), self.z)
        up = (math.cos(self.lat) * math.cos(lam), math.cos(self.lat) * math.sin(lam), math.sin(self.lat))
        d = [r[i] - st[i] for i in range(3)]
        rng = math.sqrt(sum(x * x for x in d))
        return math.degrees(math.asin(sum(d[i] * up[i] for i in range(3)) / rng)), rng


def scan(model, a, b):
    """Rise, culmination, set and maximum elevation found by stepping through [a, b]."""
    rise = set_ = None
    best_t, best_el = a, -90.0
    t, el = a, model.at(a)[0]
    while t < b:
        t2 = t + SCAN_STEP_S
        el2 = model.at(t2)[0]
        if el < 0 <= el2:
            rise = t + SCAN_STEP_S * (-el) / (el2 - el)
        if el >= 0 > el2:
            set_ = t + SCAN_STEP_S * el / (el - el2)
        if el2 > best_el:
            best_t, best_el = t2, el2
        t, el = t2, el2
    return rise, best_t, set_, best_el


class PassModel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.station, entries = sgp4pass.catalogue()
        cls.entries = {e.name: e for e in entries}
        cls.found = {name: sgp4pass.find(e, cls.station) for name, e in cls.entries.items()}

    def independent(self, entry):
        st = self.station
        return Independent(os.path.join(sgp4pass.ORBITS, entry.tle), st.lat_deg, st.lon_deg, st.height_m)

    def test_rise_culmination_set_and_maximum_against_a_fine_scan(self):
        for name, p in self.found.items():
            with self.subTest(name):
                model = self.independent(self.entries[name])
                rise, culm, set_, max_el = scan(model, p.rise - 30, p.set + 30)
                self.assertIsNotNone(rise)
                self.assertIsNotNone(set_)
                self.assertLess(abs(p.rise - rise), 1.0)
                self.assertLess(abs(p.culmination - culm), 1.0)
                self.assertLess(abs(p.set - set_), 1.0)
                self.assertLess(abs(p.max_el - max_el), 0.1)
                e = self.entries[name]
                self.assertTrue(e.el_from <= p.max_el <= e.el_to)
                self.assertGreater(p.rise, 0.0)

    def test_range_rate_is_the_derivative_of_the_range_on_the_turning_earth(self):
        # The Earth's rotation is worth up to 0.35 km/s here. SGP4's velocity
        # is its own series, not the derivative of its position (they differ
        # by about 1 cm/s for the ISS), and its positions jitter by a few
        # millimetres, hence the half-second step and 0.2 m/s (0.3 Hz on
        # 437.8 MHz).
        p = self.found["iss-high"]
        model = self.independent(self.entries["iss-high"])
        h = 0.5
        for dt in (-300.0, -60.0, -5.0, 0.0, 7.0, 120.0, 320.0):
            t = p.tca + dt
            numeric = (model.at(t + h)[1] - model.at(t - h)[1]) / (2 * h)
            self.assertAlmostEqual(sgp4pass.look(p.sat, p.station, t)[2], numeric, delta=2e-4, msg=dt)
        # Closest approach is found to 0.1 ms, within 2 cm/s of the zero.
        self.assertAlmostEqual(sgp4pass.look(p.sat, p.station, p.tca)[2], 0.0, delta=2e-5)

    def test_the_pass_is_lopsided_as_on_the_turning_earth(self):
        # Rise and set lie at different distances from closest approach, and
        # the range rates there differ: a non-turning Earth gives neither.
        p = self.found["rs44-high"]
        self.assertGreater(abs((p.set - p.tca) - (p.tca - p.rise)), 1.0)
        rate_rise = sgp4pass.look(p.sat, p.station, p.rise)[2]
        rate_set = sgp4pass.look(p.sat, p.station, p.set)[2]
        self.assertGreater(abs(rate_rise + rate_set), 0.01)

    def test_schedule_and_truth_files(self):
        with tempfile.TemporaryDirectory() as d:
            sched, truth = os.path.join(d, "s.bin"), os.path.join(d, "t.csv")
            with open(os.devnull, "w") as quiet:
                old, sys.stdout = sys.stdout, quiet
                try:
                    rc = sgp4pass.main(["write", "iss-high", "--from", "-10", "--to", "10", "--period", "18",
                                        "--schedule", sched, "--truth", truth])
                finally:
                    sys.stdout = old
            self.assertEqual(rc, 0)
            rows = [l.strip().split(",") for l in open(truth) if not l.startswith("#")]
            self.assertEqual(rows[0], ["tick", "t_from_tca_s", "elevation_deg", "range_rate_m_s",
                                       "f1_true_hz", "f2_true_hz"])
            rows = rows[1:]
            self.assertEqual(len(rows), int(20 * sgp4pass.TICKS_PER_S) + 1)
            self.assertAlmostEqual(float(rows[0][1]), -10.0, places=3)
            self.assertLess(float(rows[0][3]), 0)
            self.assertGreater(float(rows[-1][3]), 0)
            # Band 2, the downlink: what the station receives of 437.800 MHz
            # sent by the satellite. Band 1, the uplink: what the station
            # transmits so that the satellite receives 145.990 MHz. Approaching
            # (the first row), the one lies above its base, the other below.
            for row in (rows[0], rows[5], rows[-1]):
                rr = float(row[3]) / 299792458.0
                self.assertAlmostEqual(float(row[5]), 437800000 * (1 - rr), places=2)
                self.assertAlmostEqual(float(row[4]) * (1 - rr), 145990000, places=2)
            self.assertGreater(float(rows[0][5]), 437800000 + 1000)
            self.assertLess(float(rows[0][4]), 145990000 - 300)
            self.assertGreater(float(rows[-1][4]), 145990000 + 300)
            data = open(sched, "rb").read()
            period, count = struct.unpack_from("<HH", data)
            self.assertEqual((period, count), (18, (len(rows) + 17) // 18))
            self.assertEqual(len(data), 4 + 8 * count)
            for k in range(count):
                self.assertEqual(struct.unpack_from("<d", data, 4 + 8 * k)[0], float(rows[18 * k][3]) / 299792458.0)


if __name__ == "__main__":
    unittest.main()
