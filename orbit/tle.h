// Two-line element sets: the standard format, an optional name line before
// the two numbered lines, several sets in one text.
#pragma once
#include <stdint.h>

struct tle {
    char name[25];            // "" when the set had no name line
    uint32_t catnum;
    int32_t epoch_year;       // full year, 1957..2056
    double epoch_day;         // day of year with fraction, 1.0 = Jan 1 00:00 UTC
    double ndot, nddot, bstar;            // as in the set (rev/day^2, rev/day^3, 1/earth radii)
    double incl_deg, raan_deg, ecc, argp_deg, manom_deg, mean_motion; // rev/day
    uint32_t revnum;
};

// Where a set was refused: the line (1-based in the text) and the name of
// the field that is wrong ("checksum", "eccentricity", "line 2", ...).
struct tle_error { int32_t line; const char* field; };

enum { TLE_FOUND = 0, TLE_MALFORMED = 1, TLE_NOT_FOUND = 2 };

// Finds the set named `want` (case-insensitive name or catalogue number;
// nullptr/"" = first set) in text[0..len). Returns 0 and fills *out, 1 for
// a malformed line met before the set (fills *err), 2 when no set matches.
// Blank lines and lines starting with '#' are skipped; a name line may
// carry the "0 " prefix of the three-line format.
int tle_find(const char* text, uint32_t len, const char* want, tle* out, tle_error* err);
