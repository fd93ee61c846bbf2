#include "rotor/codec.h"
#include "platform/part.h"

static int16_t clamp16(int16_t v, int16_t lo, int16_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// v >= 0 as decimal, at least `width` digits; returns the digits written.
static uint16_t put_dec(char* out, uint16_t v, uint16_t width)
{
    char tmp[6];
    uint16_t n = 0;
    do {
        tmp[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (n < width) tmp[n++] = '0';
    for (uint16_t i = 0; i < n; i++) out[i] = tmp[n - 1 - i];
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

// Reads exactly `ndig` digits at *p; returns the value or -1.
static int32_t get_fixed(const char*& p, const char* end, int ndig)
{
    int32_t v = 0;
    for (int i = 0; i < ndig; i++, p++) {
        if (p >= end || *p < '0' || *p > '9') return -1;
        v = v * 10 + (*p - '0');
    }
    return v;
}

static int get_lit(const char*& p, const char* end, const char* s)
{
    for (; *s; s++, p++)
        if (p >= end || *p != *s) return 0;
    return 1;
}

// "d.d" with 1 to 3 whole digits and one decimal, an optional minus sign;
// returns 1 and the tenths in *v.
static int get_tenths(const char*& p, const char* end, int32_t* v)
{
    int neg = p < end && *p == '-';
    if (neg) p++;
    int32_t w = 0;
    int nd = 0;
    while (p < end && *p >= '0' && *p <= '9' && nd < 4) {
        w = w * 10 + (*p++ - '0');
        nd++;
    }
    if (nd < 1 || nd > 3 || p >= end || *p++ != '.') return 0;
    int32_t f = get_fixed(p, end, 1);
    if (f < 0) return 0;
    *v = neg ? -(w * 10 + f) : w * 10 + f;
    return 1;
}

int rot_parse_position(uint8_t proto, const char* line, uint16_t len, int16_t* az, int16_t* el)
{
    const char* p = line;
    const char* end = line + len;
    int32_t a, e;
    if (proto == ROT_GS232) {
        if (!get_lit(p, end, "AZ=")) return 0;
        a = get_fixed(p, end, 3);
        if (a < 0 || !get_lit(p, end, "  EL=")) return 0;
        e = get_fixed(p, end, 3);
        if (e < 0) return 0;
        a *= 10;
        e *= 10;
    } else {
        if (!get_lit(p, end, "AZ") || !get_tenths(p, end, &a) || !get_lit(p, end, " EL") ||
            !get_tenths(p, end, &e))
            return 0;
    }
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
