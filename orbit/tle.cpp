// Two-line element sets. Each numbered line has 69 columns: fixed blanks
// between the fields, numbers with assumed decimal points and exponents,
// and a checksum in column 69 (the digits added, a minus counting 1,
// modulo 10).
#include "orbit/tle.h"

namespace {

// A view into the caller's text with no terminating zero, so `n` is the only bound. Column k of
// the line is s[k - 1].
struct text_line {
    const char* s;
    uint32_t n;          // without the line end and trailing blanks
    int32_t number;
};

// Walks the text once, front to back. `number` counts every line handed out, skipped ones
// included, so that errors give the line's place in the text.
struct reader {
    const char* text;
    uint32_t len, pos;
    int32_t number;

    bool next(text_line* l)
    {
        if (pos >= len) return false;
        uint32_t b = pos, e = pos;
        while (e < len && text[e] != '\n') ++e;
        // Steps over the newline. A last line without one leaves pos at len, so the next call
        // returns false.
        pos = e < len ? e + 1 : e;
        // 0x1A is the DOS end-of-file character; alone on the last line it leaves an empty line,
        // which the caller skips.
        while (e > b && (text[e - 1] == '\r' || text[e - 1] == ' ' || text[e - 1] == '\t' ||
                         text[e - 1] == 0x1A)) --e;
        l->s = text + b;
        l->n = e - b;
        l->number = ++number;
        return true;
    }
};

bool digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }

// Powers of ten up to 1e16 are exact in a double, so dividing by one adds no error of its own.
const double ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                      1e13, 1e14, 1e15, 1e16};

// Columns a..b (1-based, inclusive) of a numbered line.
struct field {
    const char* s;
    int n;
};
// No bounds check here: the line's length must already be known to be 69. Columns 3..7 become s +
// 2 with 5 characters.
field cols(const text_line& l, int a, int b) { return field{l.s + a - 1, b - a + 1}; }

// Leading blanks, then digits: a whole number (all blank gives 0 when allowed).
bool whole(field f, bool blank_ok, uint32_t* out)
{
    int i = 0;
    while (i < f.n && f.s[i] == ' ') ++i;
    if (i == f.n) { *out = 0; return blank_ok; }
    uint32_t v = 0;
    // A blank after the first digit fails the field. The widest field read this way has seven
    // digits, so v cannot overflow.
    for (; i < f.n; ++i) {
        if (!digit(f.s[i])) return false;
        v = v * 10 + (uint32_t)(f.s[i] - '0');
    }
    *out = v;
    return true;
}

// Leading blanks, an optional sign, digits with at most one decimal point
// (at least one digit). One correctly rounded division: the same double as
// the decimal text names.
bool decimal(field f, double* out)
{
    int i = 0;
    while (i < f.n && f.s[i] == ' ') ++i;
    bool neg = false;
    if (i < f.n && (f.s[i] == '-' || f.s[i] == '+')) neg = f.s[i++] == '-';
    double mant = 0.0;
    // after stays -1 until the point is seen, then counts the decimals. A second point falls
    // through to the digit test and is refused.
    int digits = 0, after = -1;
    for (; i < f.n; ++i) {
        char c = f.s[i];
        if (c == '.' && after < 0) { after = 0; continue; }
        if (!digit(c)) return false;
        mant = mant * 10.0 + (c - '0');
        ++digits;
        if (after >= 0) ++after;
    }
    // Sixteen digits at most also keeps `after` inside the table.
    if (digits == 0 || digits > 16) return false;
    // " .00001234" gives mant = 1234 and after = 8, hence 1234 / 1e8.
    double v = after > 0 ? mant / ten[after] : mant;
    *out = neg ? -v : v;
    return true;
}

// The drag terms' form: sign, five digits after an assumed "0.", the
// exponent's sign and one digit: " 12782-3" is 0.12782e-3.
bool exponent(field f, double* out)
{
    char s = f.s[0];
    if (s != ' ' && s != '+' && s != '-') return false;
    uint32_t mant;
    if (!whole(field{f.s + 1, 5}, false, &mant)) return false;
    char es = f.s[6], ed = f.s[7];
    if ((es != '+' && es != '-') || !digit(ed)) return false;
    int e = es == '-' ? -(ed - '0') : ed - '0';
    // 0.ddddd * 10^e = ddddd / 10^(5 - e), 5 - e in 0..14
    int k = 5 - e;
    // " 12782-3" has e = -3, so k = 8 and the value is 12782 / 1e8. Exponents from +6 to +9 make k
    // negative and multiply instead.
    double v = k >= 0 ? mant / ten[k] : mant * ten[-k];
    *out = s == '-' ? -v : v;
    return true;
}

bool checksum_ok(const text_line& l)
{
    if (!digit(l.s[68])) return false;
    uint32_t sum = 0;
    for (int i = 0; i < 68; ++i) {
        if (digit(l.s[i])) sum += (uint32_t)(l.s[i] - '0');
        else if (l.s[i] == '-') sum += 1;
    }
    // Letters, points, blanks and plus signs add nothing. A sum of 47 needs a 7 in column 69.
    return sum % 10 == (uint32_t)(l.s[68] - '0');
}

struct blank_col {
    int col;
    const char* name;
};
const blank_col line1_blanks[] = {{2, "column 2"}, {9, "column 9"}, {18, "column 18"},
                                  {33, "column 33"}, {44, "column 44"}, {53, "column 53"},
                                  {62, "column 62"}, {64, "column 64"}};
const blank_col line2_blanks[] = {{2, "column 2"}, {8, "column 8"}, {17, "column 17"},
                                  {26, "column 26"}, {34, "column 34"}, {43, "column 43"},
                                  {52, "column 52"}};

// Null when the line is sound, else the name of the field that is not.
template <int N>
const char* blanks(const text_line& l, const blank_col (&b)[N])
{
    for (int i = 0; i < N; ++i)
        if (l.s[b[i].col - 1] != ' ') return b[i].name;
    return nullptr;
}

// Returns the first field that fails, possibly with *t partly filled. The length test comes first
// because everything after it indexes fixed columns; the checksum comes last, so a bad field is
// reported under its own name.
const char* parse_line1(const text_line& l, tle* t)
{
    if (l.n != 69) return "line length";
    if (const char* bad = blanks(l, line1_blanks)) return bad;
    if (!whole(cols(l, 3, 7), false, &t->catnum)) return "catalogue number";
    char cls = l.s[7];
    if (cls != ' ' && !(cls >= 'A' && cls <= 'Z')) return "classification";
    uint32_t yy;
    field y = cols(l, 19, 20);
    // whole() alone would accept a leading blank, so both columns are tested for digits first.
    if (!digit(y.s[0]) || !digit(y.s[1]) || !whole(y, false, &yy)) return "epoch year";
    // 57 becomes 1957 and 56 becomes 2056.
    t->epoch_year = (int32_t)(yy < 57 ? 2000 + yy : 1900 + yy);
    if (!decimal(cols(l, 21, 32), &t->epoch_day) || t->epoch_day < 1.0 || t->epoch_day >= 367.0)
        return "epoch day";
    if (!decimal(cols(l, 34, 43), &t->ndot)) return "ndot";
    if (!exponent(cols(l, 45, 52), &t->nddot)) return "nddot";
    if (!exponent(cols(l, 54, 61), &t->bstar)) return "bstar";
    if (l.s[62] != ' ' && !digit(l.s[62])) return "ephemeris type";
    // Checked for form only; the number is not kept.
    uint32_t elnum;
    if (!whole(cols(l, 65, 68), true, &elnum)) return "element set number";
    if (!checksum_ok(l)) return "checksum";
    return nullptr;
}

const char* parse_line2(const text_line& l, tle* t, uint32_t* catnum)
{
    if (l.n != 69) return "line length";
    if (const char* bad = blanks(l, line2_blanks)) return bad;
    if (!whole(cols(l, 3, 7), false, catnum)) return "catalogue number";
    if (!decimal(cols(l, 9, 16), &t->incl_deg) || t->incl_deg < 0.0 || t->incl_deg > 180.0)
        return "inclination";
    if (!decimal(cols(l, 18, 25), &t->raan_deg) || t->raan_deg < 0.0 || t->raan_deg >= 360.0)
        return "raan";
    uint32_t e = 0;
    field ef = cols(l, 27, 33);
    // Leading blanks would shift nothing but are refused here, which whole() would not do.
    // "0006703" then gives 6703 / 1e7 = 0.0006703.
    for (int i = 0; i < ef.n; ++i)
        if (!digit(ef.s[i])) return "eccentricity";
    whole(ef, false, &e);
    t->ecc = e / 1e7;
    if (!decimal(cols(l, 35, 42), &t->argp_deg) || t->argp_deg < 0.0 || t->argp_deg >= 360.0)
        return "argument of perigee";
    if (!decimal(cols(l, 44, 51), &t->manom_deg) || t->manom_deg < 0.0 || t->manom_deg >= 360.0)
        return "mean anomaly";
    if (!decimal(cols(l, 53, 63), &t->mean_motion) || t->mean_motion <= 0.0) return "mean motion";
    // This field starts right after the mean motion with no blank column between, so only the
    // column numbers separate them.
    if (!whole(cols(l, 64, 68), true, &t->revnum)) return "revolution number";
    if (!checksum_ok(l)) return "checksum";
    return nullptr;
}

bool numbered(const text_line& l, char which) { return l.n >= 2 && l.s[0] == which && l.s[1] == ' '; }
bool skipped(const text_line& l) { return l.n == 0 || l.s[0] == '#'; }

// The name line without the three-line format's "0 ", trimmed, at most 24 characters.
void take_name(const text_line& l, char name[25])
{
    const char* s = l.s;
    uint32_t n = l.n;
    if (n >= 2 && s[0] == '0' && s[1] == ' ') { s += 2; n -= 2; }
    while (n > 0 && (*s == ' ' || *s == '\t')) { ++s; --n; }
    // Cutting before the trailing trim also removes a blank left at the cut, and leaves room for
    // the terminator in name[25].
    if (n > 24) n = 24;
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
    for (uint32_t i = 0; i < n; ++i) name[i] = s[i];
    name[n] = 0;
}

bool matches(const tle& t, const char* want)
{
    while (*want == ' ') ++want;
    uint32_t n = 0;
    while (want[n]) ++n;
    while (n > 0 && want[n - 1] == ' ') --n;
    if (n == 0) return true;
    bool number = true;
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // At most nine digits keeps v within 32 bits; a longer string of digits is compared only
        // as a name.
        if (!digit(want[i]) || i >= 9) { number = false; break; }
        v = v * 10 + (uint32_t)(want[i] - '0');
    }
    // Leading zeros don't matter: "00005" finds 5. A number that differs still falls through to
    // the name comparison.
    if (number && v == t.catnum) return true;
    uint32_t i = 0;
    for (; i < n && t.name[i]; ++i)
        if (lower(t.name[i]) != lower(want[i])) return false;
    // Both must end together, so a mere prefix of a name does not match.
    return i == n && t.name[i] == 0;
}

int refuse(tle_error* err, int32_t line, const char* field)
{
    err->line = line;
    err->field = field;
    return TLE_MALFORMED;
}

}  // namespace

// Each set is fully checked before it is compared, so a malformed one ends the search even if the
// wanted set comes later. Text after the match is not read.
int tle_find(const char* text, uint32_t len, const char* want, tle* out, tle_error* err)
{
    reader r{text, len, 0, 0};
    text_line l, name{};
    bool have_name = false;
    if (!want) want = "";
    while (r.next(&l)) {
        if (skipped(l)) continue;
        if (numbered(l, '2')) return refuse(err, l.number, "line 1");
        if (!numbered(l, '1')) {
            // A second name line: the first one had no set after it.
            if (have_name) return refuse(err, l.number, "line 1");
            name = l;
            have_name = true;
            continue;
        }
        // Parsed into a local, so *out changes only when a set is found.
        tle t;
        if (const char* bad = parse_line1(l, &t)) return refuse(err, l.number, bad);
        text_line l2;
        if (!r.next(&l2) || !numbered(l2, '2')) return refuse(err, l.number + 1, "line 2");
        uint32_t catnum2;
        if (const char* bad = parse_line2(l2, &t, &catnum2)) return refuse(err, l2.number, bad);
        if (catnum2 != t.catnum) return refuse(err, l2.number, "catalogue number");
        t.name[0] = 0;
        if (have_name) take_name(name, t.name);
        // Cleared so that a following set without a name line does not inherit this one.
        have_name = false;
        if (matches(t, want)) {
            *out = t;
            return TLE_FOUND;
        }
    }
    // The text ended after a name line; the error points at the line that would have come next.
    if (have_name) return refuse(err, r.number + 1, "line 1");
    return TLE_NOT_FOUND;
}
