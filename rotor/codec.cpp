/*
 * Turns rotor positions into command text and answer lines back into positions, for either
 * protocol. The builders append their pieces at a running offset and write no terminator, so the
 * returned length alone marks the end of the text. Received bytes gather in rot_lines_put until a
 * line end; the line it reports can then go to rot_parse_position, which accepts it only when the
 * whole line matches.
 */
#include "rotor/codec.h"
#include "platform/part.h"

static int16_t clamp16(int16_t v, int16_t lo, int16_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// v >= 0 as decimal, at least `width` digits; returns the digits written.
static uint16_t put_dec(char* out, uint16_t v, uint16_t width)
{
    uint16_t n = 1;
    for (uint16_t x = v; x >= 10; x /= 10) n++;
    if (n < width) n = width;
    // Digits go in from the last to the first; once v has run down to 0 the rest fills with zeros,
    // so 45 at width 3 gives 045.
    for (uint16_t i = n; i > 0; v /= 10) out[--i] = (char)('0' + v % 10);
    return n;
}

static uint16_t put_str(char* out, const char* s)
{
    uint16_t n = 0;
    while (s[n]) {
        out[n] = s[n];
        n++;
    }
    return n;
}

// Tenths as "d.d" (no padding).
static uint16_t put_tenths(char* out, int16_t v)
{
    uint16_t n = put_dec(out, (uint16_t)(v / 10), 1);
    out[n++] = '.';
    out[n++] = (char)('0' + v % 10);
    return n;
}

uint16_t rot_point_text(uint8_t proto, int16_t az, int16_t el, char* out)
{
    az = clamp16(az, 0, 4500);
    el = clamp16(el, 0, 1800);
    uint16_t n = 0;
    if (proto == ROT_GS232) {
        out[n++] = 'W';
        // Adding 5 before the division rounds half a degree up: 1235 gives 124.
        n += put_dec(out + n, (uint16_t)((az + 5) / 10), 3);
        out[n++] = ' ';
        n += put_dec(out + n, (uint16_t)((el + 5) / 10), 3);
        out[n++] = '\r';
        return n;
    }
    n += put_str(out + n, "AZ");
    n += put_tenths(out + n, az);
    n += put_str(out + n, " EL");
    n += put_tenths(out + n, el);
    out[n++] = '\n';
    return n;
}

uint16_t rot_stop_text(uint8_t proto, char* out)
{
    return put_str(out, proto == ROT_GS232 ? "S\r" : "SA SE\n");
}

uint16_t rot_query_text(uint8_t proto, char* out)
{
    return put_str(out, proto == ROT_GS232 ? "C2\r" : "AZ EL\n");
}

static int get_lit(const char*& p, const char* end, const char* s)
{
    // p moves on even when the match breaks off, so the caller must give the line up after a 0.
    for (; *s; s++, p++)
        if (p >= end || *p != *s) return 0;
    return 1;
}

static int is_digit(const char* p, const char* end)
{
    return p < end && *p >= '0' && *p <= '9';
}

// One angle of an answer, in tenths: GS-232's exactly three whole digits,
// Easycomm's "d.d" with 1 to 3 whole digits, one decimal and an optional
// minus sign. Returns 1 and the tenths in *v.
static int get_angle(const char*& p, const char* end, uint8_t gs, int32_t* v)
{
    const int neg = !gs && p < end && *p == '-';
    p += neg;
    int32_t w = 0;
    int nd = 0;
    // A fourth digit is read only so that the counts below can refuse it.
    while (is_digit(p, end) && nd < 4) {
        w = w * 10 + (*p++ - '0');
        nd++;
    }
    w *= 10;
    if (gs) {
        if (nd != 3) return 0;
    } else {
        if (nd < 1 || nd > 3 || p >= end || *p++ != '.' || !is_digit(p, end)) return 0;
        w += *p++ - '0';
    }
    *v = neg ? -w : w;
    return 1;
}

int rot_parse_position(uint8_t proto, const char* line, uint16_t len, int16_t* az, int16_t* el)
{
    const char* p = line;
    const char* end = line + len;
    const uint8_t gs = proto == ROT_GS232;
    int32_t a, e;
    if (!get_lit(p, end, gs ? "AZ=" : "AZ") || !get_angle(p, end, gs, &a) ||
        !get_lit(p, end, gs ? "  EL=" : " EL") || !get_angle(p, end, gs, &e))
        return 0;
    // Bytes left over refuse the line too. The outputs are set only past this check, so a refused
    // line leaves the caller's last position alone.
    if (p != end || a < 0 || a > 4500 || e < -100 || e > 1800) return 0;
    *az = (int16_t)a;
    *el = (int16_t)e;
    return 1;
}

// Only a line's start resets it.
TRANSIENT void rot_lines_reset(rot_lines* l)
{
    l->len = 0;
    l->over = 0;
}

uint16_t rot_lines_put(rot_lines* l, char c)
{
    if (c == '\r' || c == '\n') {
        // An overrun line reports 0 just as an empty one does. After CR LF the LF finds len 0, so
        // the pair ends one line, not two.
        uint16_t n = l->over ? 0 : l->len;
        l->len = 0;
        l->over = 0;
        return n;
    }
    if (l->over) return 0;
    if (l->len == ROT_LINE_MAX) {
        l->over = 1;
        l->len = 0;
        return 0;
    }
    l->buf[l->len++] = c;
    return 0;
}
