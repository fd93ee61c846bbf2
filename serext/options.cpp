/*
 * Turns the command line into an SxOptions, word by word: a port number is stored at once, a word
 * starting with / or - goes through option(). The first word refused ends the reading, with its
 * error code returned and the options before it already stored. A repeated option overwrites the
 * earlier value.
 */
#include "serext/options.h"
#include "runtime/num.h"
#include "runtime/str.h"

// Lines 0, 1 and 2 belong to the timer, the keyboard and the second
// controller's cascade, 8 to the real-time clock.
static bool irq_free(uint32_t n) { return (n >= 3 && n <= 7) || (n >= 9 && n <= 15); }

// Case-blind: does `word` (after its prefix) start with `key`? `rest` is
// what follows the key.
static bool keyword(const char* word, const char* key, const char*& rest)
{
    // Only word is lowered, so key must be given in lower case. A word that ends early fails at
    // its terminator.
    while (*key) {
        if (to_lower(*word) != *key) return false;
        ++word;
        ++key;
    }
    rest = word;
    return true;
}

// Hexadecimal digits with an optional trailing "h", nothing else.
static bool read_hex(const char* s, uint32_t& v)
{
    v = 0;
    uint16_t digits = 0;
    for (; *s; ++s, ++digits) {
        char c = to_lower(*s);
        int d = is_digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0) break;
        // A fifth digit is refused, even after leading zeros, so v fits the 16-bit base.
        if (digits == 4) return false;
        v = v * 16 + (uint32_t)d;
    }
    if (to_lower(*s) == 'h') ++s;
    return digits > 0 && *s == 0;
}

static bool read_dec(const char* s, uint32_t& v)
{
    if (!is_digit(*s) || str_len(s) > 2) return false;
    for (const char* p = s; *p; ++p)
        if (!is_digit(*p)) return false;
    // dec_mod32 stops at the first other character and would take "5x" as 5, hence the digit check
    // before it.
    v = dec_mod32(s);
    return true;
}

static uint8_t option(const char* w, SxOptions& o)
{
    const char* rest;
    uint32_t v;
    if (str_eq(w, "?")) {
        o.help = true;
    } else if (keyword(w, "nofifo", rest) && !*rest) {
        o.nofifo = true;
    } else if (keyword(w, "base=", rest)) {
        if (!read_hex(rest, v) || v < 0x100 || v % 8) return OPT_BASE;
        o.base = (uint16_t)v;
    } else if (keyword(w, "irq=", rest)) {
        if (!read_dec(rest, v) || !irq_free(v)) return OPT_IRQ;
        o.irq = (uint8_t)v;
    } else {
        return OPT_UNKNOWN;
    }
    return OPT_OK;
}

uint8_t sx_options(int argc, char** argv, SxOptions& o, const char*& bad)
{
    for (int i = 0; i < argc; ++i) {
        const char* w = argv[i];
        // Set before the word is examined, so that on an error it names the word refused.
        bad = w;
        const char* n = w;
        const char* rest;
        // "COM2" and "2" both leave n at "2"; "COM12" fails the one-digit test below.
        if (keyword(w, "com", rest)) n = rest;
        if (n[0] >= '1' && n[0] <= '4' && n[1] == 0) {
            o.port = (uint8_t)(n[0] - '0');
            continue;
        }
        uint8_t e = (w[0] == '/' || w[0] == '-') ? option(w + 1, o) : (uint8_t)OPT_UNKNOWN;
        if (e != OPT_OK) return e;
    }
    return OPT_OK;
}
