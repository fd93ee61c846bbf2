#include "cli/args.h"
#include "runtime/fmt.h"
#include "runtime/str.h"

static bool is_sep(char c, const char* seps)
{
    for (; *seps; ++seps)
        if (c == *seps) return true;
    return false;
}

// Next run of characters outside `seps` from *p on, separators before it
// skipped. The character that ends the run is overwritten with the
// terminator and *p moves past it, so the next run starts behind it.
static char* next_run(char** p, const char* seps)
{
    char* s = *p;
    while (*s && is_sep(*s, seps)) ++s;
    if (!*s) { *p = s; return nullptr; }
    char* run = s;
    while (*s && !is_sep(*s, seps)) ++s;
    if (*s) *s++ = 0;
    *p = s;
    return run;
}

bool split_word(const char* arg, optword& w)
{
    if (arg[0] != '/' && arg[0] != '-') return false;
    uint16_t n = 0;
    for (; n < sizeof w.buf - 1 && arg[n]; ++n) w.buf[n] = to_lower(arg[n]);
    w.buf[n] = 0;
    char* p = w.buf;
    // The prefix is a key separator itself, so it never joins the key; a
    // value may hold "/", "-" and "=" (/i1=-455).
    w.key = next_run(&p, "/-= \r\n");
    w.value = w.key ? next_run(&p, " \r\n") : nullptr;
    return true;
}

uint16_t word_key(const optword& w)
{
    // A one-character key has the terminator as its second character and
    // so matches no two-character key.
    return w.key ? keycode(w.key[0], w.key[1]) : 0;
}

int16_t reject(const char* arg)
{
    out_printf("Error in parameter: %s\n", arg);
    return 1;
}
