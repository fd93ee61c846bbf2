// Decimal conversions shared by both builds.
#pragma once
#include <stdint.h>

// Unsigned / signed decimal text of v into buf (room for 11 / 12 bytes with
// the terminator); returns the number of characters.
uint16_t utoa10(uint32_t v, char* buf);
uint16_t itoa10(int32_t v, char* buf);

// Standard decimal reading: leading white space, an optional sign, digits up
// to the first other character; no digits gives 0. The result is taken
// modulo 2^32. At most `max` characters of s are read. (Transient: for
// command-line values.)
uint32_t dec_mod32(const char* s, uint16_t max = 0xFFFF);

// A frequency in hertz as text: leading white space, an optional "+",
// digits up to the first other character; at most `max` characters of s
// are read. Gives 0 for a text that is no such number (no digits, a minus
// sign, a value above 2^32 - 1), which no caller takes as a frequency.
uint32_t dec_freq(const char* s, uint16_t max = 0xFFFF);
