// PELLUMAR's command line.
#include "predictor/options.h"
#include "predictor/keys.h"
#include "runtime/str.h"

// Turns the command words into scaled integers and strings in one pass, with the help text
// alongside. For each word pm_options_parse finds the value after "=", picks the option with
// key_is and converts numbers with parse_fixed. The hotkey choice goes to key_shifts through
// keys_choose, not into o. The first refused word ends the pass, and what earlier words set stays
// set.
const char pm_help[] =
    "PELLUMAR /tle=file /lat=deg /lon=deg [options]: orbit predictor for Sintrova\n"
    "  /tle=file  element sets (two-line format, name lines optional)\n"
    "  /sat=x     the satellite: its name or catalogue number (default: the first set)\n"
    "  /lat=deg   station latitude, north positive (-48.15 is 48.15 S)\n"
    "  /lon=deg   station longitude, east positive (-71.5 is 71.5 W)\n"
    "  /alt=m     station height in metres (default 0)\n"
    "  /utc=h     the DOS clock's offset from UTC in hours (default 0: it keeps UTC)\n"
    "  /dt=n      adds n tenths of a second to the DOS clock (default 0)\n"
    "  /pe=n      a range rate every n timer ticks (1 to 182, default 1)\n"
    "  /el=deg    deliver while the satellite is above deg (-5 to 89, default 0),\n"
    "             from 3 minutes before it gets there\n"
    "  /keys=x    the hotkeys' shift keys: ca Ctrl+Alt (default), cs Ctrl+Shift,\n"
    "             as Alt+Shift, or off (no hotkeys)\n"
    "  /?         this help\n"
    "Load it before or after SINTROVA; it refuses a second copy.\n";

bool parse_fixed(const char* s, int decimals, int32_t* out)
{
    bool neg = false;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    uint32_t v = 0;
    int digits = 0, places = -1;
    for (; *s; ++s) {
        if (*s == '.' && places < 0) {
            places = 0;
            continue;
        }
        // A second point lands here too and is refused.
        if (!is_digit(*s)) return false;
        ++digits;
        // Surplus digits are still checked as digits, then dropped without rounding.
        if (places >= 0 && places == decimals) continue;
        // With v at most 199999999 the next step gives at most 1999999999, which fits int32_t with
        // either sign.
        if (v > 199999999) return false;
        v = v * 10 + (uint32_t)(*s - '0');
        if (places >= 0) ++places;
    }
    if (!digits) return false;
    // Supplies the places not typed: "-48.15" with 6 decimals arrives as 4815 with 2 places, and
    // four more tens make 48150000, negated below.
    for (int p = places < 0 ? 0 : places; p < decimals; ++p) {
        if (v > 199999999) return false;
        v *= 10;
    }
    *out = neg ? -(int32_t)v : (int32_t)v;
    return true;
}

// The key of a word, up to "=", compared without regard to case.
static bool key_is(const char* word, const char* key)
{
    for (; *key; ++word, ++key)
        if (to_lower(*word) != *key) return false;
    // The word must end where the key does, so "latx=1" is not taken for "lat".
    return *word == '=' || *word == 0;
}

static bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

static bool append_name(char* dst, uint16_t room, const char* part, bool blank)
{
    uint16_t n = str_len(dst);
    // Counts the blank and the closing null, so the 40-byte name holds 39 characters; on refusal
    // dst is unchanged.
    if (n + (blank ? 1 : 0) + str_len(part) + 1 > room) return false;
    if (blank) dst[n++] = ' ';
    str_copy(dst + n, part);
    return true;
}

int pm_options_parse(int argc, char** argv, pm_options& o, const char** bad)
{
    bool in_sat = false;
    for (int i = 0; i < argc; ++i) {
        const char* w = argv[i];
        *bad = w;
        if (w[0] != '/' && w[0] != '-') {
            if (!in_sat || !append_name(o.sat, sizeof o.sat, w, true)) return PO_BAD;
            continue;
        }
        // Any option word ends the name, so a later bare word is refused.
        in_sat = false;
        const char* k = w + 1;
        const char* eq = k;
        while (*eq && *eq != '=') ++eq;
        const char* v = *eq ? eq + 1 : nullptr;
        int32_t n = 0;
        // Tested before the value check because help needs no value.
        if (key_is(k, "?")) {
            o.help = true;
            continue;
        }
        if (!v || !*v) return PO_BAD;
        if (key_is(k, "tle")) {
            o.tle = v;
        } else if (key_is(k, "sat")) {
            // Emptied first, so a repeated option replaces the name instead of adding to it.
            o.sat[0] = 0;
            if (!append_name(o.sat, sizeof o.sat, v, false)) return PO_BAD;
            in_sat = true;
        } else if (key_is(k, "lat")) {
            if (!parse_fixed(v, 6, &o.lat_u)) return PO_BAD;
            o.have_lat = true;
        } else if (key_is(k, "lon")) {
            if (!parse_fixed(v, 6, &o.lon_u)) return PO_BAD;
            o.have_lon = true;
        } else if (key_is(k, "alt")) {
            if (!parse_fixed(v, 0, &o.alt_m)) return PO_BAD;
        } else if (key_is(k, "utc")) {
            // Hours to a hundredth (quarter hours are exact).
            if (!parse_fixed(v, 2, &n) || !in_range(n, -1400, 1400)) return PO_BAD;
            // A hundredth of an hour is 36 seconds: "5.75" gives 575, then 20700.
            o.utc_s = n * 36;
        } else if (key_is(k, "dt")) {
            if (!parse_fixed(v, 0, &n) || !in_range(n, -36000, 36000)) return PO_BAD;
            o.dt_tenths = n;
        } else if (key_is(k, "pe")) {
            if (!parse_fixed(v, 0, &n) || !in_range(n, 1, 182)) return PO_BAD;
            o.pe = (uint32_t)n;
        } else if (key_is(k, "keys")) {
            if (!keys_choose(v)) return PO_BAD;
        } else if (key_is(k, "el")) {
            if (!parse_fixed(v, 6, &n) || !in_range(n, -5000000, 89000000)) return PO_BAD;
            o.el_u = n;
        } else {
            return PO_BAD;
        }
    }
    return PO_OK;
}
