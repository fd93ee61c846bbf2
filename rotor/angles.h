// Angles of the rotor core: whole tenths of a degree in 16-bit integers, so
// that the core needs no floating point on either build (the DOS build of
// the core is -msoft-float and may run where the coprocessor state belongs
// to the orbit model).
//
// Sky directions: azimuth 0..3599 from north through east, elevation
// -900..900. Rotor positions: azimuth counted from the rotor's start (its
// counter-clockwise end stop at north) up to its range, 3600 or 4500;
// elevation 0..900, or 0..1800 when the elevation axis turns past the
// zenith (a flipped position points at azimuth + 180, elevation 180 - e).
#pragma once
#include <stdint.h>

// a reduced into 0..3599.
int16_t ang_norm(int32_t a);
// a reduced into -1800..1799: the shortest turn from one azimuth to another.
int16_t ang_diff(int32_t to, int32_t from);
// cos(el) * 256 for el in tenths, -900..900 (out of range is clamped).
uint16_t ang_cos256(int16_t el);
// Square of the angle, in (tenths of a degree / 4)^2, between two sky
// directions: the small-angle estimate del^2 + (daz cos el)^2, which keeps
// growing with the distance; the planner compares plans by it.
uint32_t ang_err2(int16_t az1, int16_t el1, int16_t az2, int16_t el2);
