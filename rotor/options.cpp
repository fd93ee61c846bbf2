/*
 * Fills the rotor settings from command-line words. rot_defaults comes first, rot_option then
 * takes one word at a time, and rot_options_done compares the settings with each other once all
 * words are in. Numbers are read as whole digits or tenths against an upper limit, with -1 for a
 * refusal, and angles are stored in tenths of a degree. A refused word leaves its setting as it
 * was.
 */
#include "rotor/options.h"
#include "cli/args.h"
#include "rotor/codec.h"
#include "runtime/fmt.h"

void rot_defaults(rot_settings* s)
{
    s->on = 0;
    s->com.port = 0;
    s->com.speed = 9600;
    s->com.parity = 'N';
    s->com.databits = 8;
    s->com.stopbits = 1;
    rot_config& c = s->cfg;
    c.proto = ROT_GS232;
    c.flip = 0;
    c.range = 3600;
    // Tenths of a degree: 20 is 2 degrees, and the speed of 60 below is 6 degrees a second. pre_s
    // is in whole seconds.
    c.min_move = 20;
    c.point_el = 0;
    c.pre_s = 90;
    c.speed = 60;
    c.park = 0;
    c.park_az = 0;
    c.park_el = 0;
}

// Whole digits, at most `max`; -1 for anything else.
static int32_t whole(const char* v, const char** end, int32_t max)
{
    int32_t n = 0;
    const char* p = v;
    *end = p;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p++ - '0');
        // Tested after each digit, so n cannot overflow however many digits follow.
        if (n > max) return -1;
    }
    *end = p;
    // No digit at all is refused as well, so an empty value does not read as 0.
    return p == v ? -1 : n;
}

static int32_t whole_only(const char* v, int32_t max)
{
    const char* end;
    int32_t n = whole(v, &end, max);
    return n < 0 || *end ? -1 : n;
}

// "d" or "d.d" as tenths, at most max tenths; -1 for anything else.
static int32_t tenths(const char* v, int32_t max)
{
    const char* end;
    // The limit is applied twice: with max 200, "20.1" passes here as 20 and is refused at the end
    // as 201.
    int32_t n = whole(v, &end, max / 10);
    if (n < 0) return -1;
    n *= 10;
    if (*end == '.') {
        if (end[1] < '0' || end[1] > '9' || end[2]) return -1;
        n += end[1] - '0';
    } else if (*end) {
        return -1;
    }
    return n > max ? -1 : n;
}

// A parsed value n (-1: refused) stored as n * scale when it is at least lo.
static bool put(int16_t* field, int32_t n, int32_t lo, int16_t scale)
{
    // The -1 of a refused number lies below every lo in use, so one test covers bad text and low
    // values: "0.4" for the speed gives 4, under its least value 5.
    if (n < lo) return false;
    *field = (int16_t)(n * scale);
    return true;
}

static bool set_value(rot_settings* s, uint16_t key, const char* v)
{
    rot_config& c = s->cfg;
    int32_t n;
    switch (key) {
    case keycode('r', 'p'):
        if ((n = whole_only(v, 4)) < 1) return false;
        s->com.port = (uint8_t)n;
        s->on = 1;
        return true;
    case keycode('r', 'b'): {
        static const int16_t speeds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
        n = whole_only(v, 9600);
        // A refused number is -1 and matches no entry, so it needs no test of its own.
        for (int16_t sp : speeds)
            if (n == sp) {
                s->com.speed = sp;
                return true;
            }
        return false;
    }
    case keycode('r', 'y'):
        if ((v[0] != 'n' && v[0] != 'e' && v[0] != 'o') || v[1]) return false;
        s->com.parity = (char)(v[0] - 'a' + 'A');
        return true;
    case keycode('r', 'd'):
        if ((n = whole_only(v, 8)) != 7 && n != 8) return false;
        s->com.databits = (uint8_t)n;
        return true;
    case keycode('r', 't'):
        if ((n = whole_only(v, 2)) != 1 && n != 2) return false;
        s->com.stopbits = (uint8_t)n;
        return true;
    case keycode('r', 'c'):
        if (v[0] == 'g' && v[1] == 's') c.proto = ROT_GS232;
        else if (v[0] == 'e' && v[1] == 'a') c.proto = ROT_EASYCOMM;
        else return false;
        return true;
    case keycode('r', 'r'):
        if ((n = whole_only(v, 450)) != 360 && n != 450) return false;
        c.range = (int16_t)(n * 10);
        return true;
    case keycode('r', 'm'): return put(&c.min_move, tenths(v, 200), 0, 1);
    case keycode('r', 'k'): {
        const char* end;
        int32_t a = whole(v, &end, 450);
        // For "90,45" whole stops at the comma and the second number must end the word. Both are
        // checked before either is stored, here as 900 and 450.
        if (a < 0 || *end != ',') return false;
        int32_t e = whole_only(end + 1, 180);
        if (e < 0) return false;
        c.park = 1;
        c.park_az = (int16_t)(a * 10);
        c.park_el = (int16_t)(e * 10);
        return true;
    }
    case keycode('r', 'e'): return put(&c.point_el, whole_only(v, 45), 0, 10);
    case keycode('r', 'l'): return put(&c.pre_s, whole_only(v, 900), 0, 1);
    case keycode('r', 'v'): return put(&c.speed, tenths(v, 300), 5, 1);
    }
    return false;
}

static bool is_rotor_key(uint16_t key)
{
    // The second letters of the rotor keys. A key handled in set_value must stand here too, or
    // rot_option returns 2 for it before set_value is reached.
    static const char keys[] = "pbydtcrmkelvf";
    for (const char* k = keys; *k; k++)
        if (key == keycode('r', *k)) return true;
    return false;
}

int16_t rot_option(rot_settings* s, const char* arg)
{
    optword w;
    if (!split_word(arg, w) || !w.key) return 2;
    uint16_t key = word_key(w);
    if (!is_rotor_key(key)) return 2;
    // This key needs no value, so it is taken before the test for one below.
    if (key == keycode('r', 'f')) {
        s->cfg.flip = 1;
        return 0;
    }
    if (w.value && set_value(s, key, w.value)) return 0;
    return reject(arg);
}

int16_t rot_options_done(const rot_settings* s, uint8_t trx_port)
{
    if (!s->on) return 0;
    const rot_config& c = s->cfg;
    // Compared only now because the range or the flip may be given after the parking position.
    // Parking at 400 degrees is stored as 4000 and needs the 4500 range.
    if (c.park && (c.park_az > c.range || c.park_el > (c.flip ? 1800 : 900))) {
        out_printf("Rotor parking position beyond the rotor's range: keep /rk= within /rr= and /rf\n");
        return 1;
    }
    if (trx_port && s->com.port == trx_port) {
        out_printf("Rotor port %i is the transceiver's port: each needs its own (/rp=, /po=)\n", (int)s->com.port);
        return 1;
    }
    return 0;
}
