// PELLUMAR's command line: /key=value words in any order and case.
#pragma once
#include <stdint.h>

struct pm_options {
    const char* tle = nullptr;      // the element-set file
    char sat[40] = {};              // name or catalogue number; "" = the file's first set
    int32_t lat_u = 0, lon_u = 0;   // millionths of a degree, north and east positive
    int32_t alt_m = 0;              // metres above the ellipsoid
    int32_t utc_s = 0;              // the DOS clock minus UTC, seconds
    int32_t dt_tenths = 0;          // added to the DOS clock, tenths of a second
    int32_t el_u = 0;               // millionths of a degree
    uint32_t pe = 1;                // ticks between deliveries
    bool have_lat = false, have_lon = false;
    bool help = false;
};

enum : int { PO_OK = 0, PO_BAD = 1 };

// Fills o from the words; PO_BAD with *bad the word refused. Words that do
// not begin with "/" or "-" after /sat= continue the satellite's name (a
// name with blanks). Reads integers only: it runs before the coprocessor
// check.
int pm_options_parse(int argc, char** argv, pm_options& o, const char** bad);

// A decimal number with up to `decimals` places ("-48.15"), scaled by
// 10^decimals; digits beyond are dropped. False unless the whole text is
// such a number within about +-2,000,000,000 after scaling.
bool parse_fixed(const char* s, int decimals, int32_t* out);

extern const char pm_help[];
