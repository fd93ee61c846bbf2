/*
 * Both printf forms share one formatter, which hands each character straight to the output
 * function it is given, so text needs no buffer and has no length limit; only decimal numbers are
 * built in memory first.
 */
#include "runtime/fmt.h"
#include <stdarg.h>
#include "platform/dos.h"
#include "runtime/num.h"

typedef void (*sink_fn)(char);

static void emit(sink_fn put, const char* s)
{
    while (*s) put(*s++);
}

static void vformat(sink_fn put, const char* f, va_list ap)
{
    // Exactly enough for -2147483648: eleven characters and the terminator.
    char num[12];
    for (; *f; ++f) {
        if (*f != '%') { put(*f); continue; }
        ++f;
        if (*f == 'l') ++f;  // int and long are both 32 bits here
        switch (*f) {
        case 's': emit(put, va_arg(ap, const char*)); break;
        case 'c': put((char)va_arg(ap, int)); break;
        case 'i':
        case 'd': itoa10(va_arg(ap, int32_t), num); emit(put, num); break;
        case 'u': utoa10(va_arg(ap, uint32_t), num); emit(put, num); break;
        case 'x': {
            uint32_t v = va_arg(ap, uint32_t);
            // Skips leading zero digits but stops at shift 0, so 0 still prints one digit; 3F8h
            // starts at shift 8.
            int shift = 28;
            while (shift > 0 && !((v >> shift) & 0xF)) shift -= 4;
            for (; shift >= 0; shift -= 4) put("0123456789ABCDEF"[(v >> shift) & 0xF]);
            break;
        }
        case '%': put('%'); break;
        // A lone % at the end: going on would step past the terminator.
        case 0: return;
        default: put('%'); put(*f); break;
        }
    }
}

void out_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vformat(out_char, fmt, ap);
    va_end(ap);
}

void con_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vformat(con_char, fmt, ap);
    va_end(ap);
}

void out_str(const char* s) { emit(out_char, s); }
