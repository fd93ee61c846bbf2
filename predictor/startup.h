// What PELLUMAR tells at start: the satellite, its element set's epoch and
// age, the station and the next pass, as text.
#pragma once
#include <stdint.h>
#include "orbit/pass.h"
#include "orbit/tle.h"

struct civil { int32_t y, mo, d, h, mi, s; };
// The date and time of a split Julian date, to the nearest second.
civil civil_of(jdate j);

// Each writes at p and returns the end (the terminator).
char* put_fixed(char* p, double v, int decimals);      // "-48.150"
char* put_date_time(char* p, jdate j);                 // "2026-12-25 10:11:12"
char* put_time(char* p, jdate j);                      // "10:11:12"

// An element set older than this many days is warned about.
inline constexpr double OLD_DAYS = 14.0;
enum : int { PASS_FOUND = 0, PASS_NONE = 1 };
inline constexpr double PASS_HORIZON_DAYS = 2.0;

// The start-up report (several lines) into buf (room for 600 bytes).
// `found` is pass_next's result for `next`.
void pm_report(char* buf, const tle* t, jdate now, const station* s, int found, const pass* next,
               double min_el);
