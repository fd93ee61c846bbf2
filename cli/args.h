// One command-line word as both option parsers read it: a "/" or "-"
// prefix, a lower-case working copy of at most 19 characters, a key and an
// optional value.
#pragma once
#include <stdint.h>

struct optword {
    char buf[20];     // working copy, terminated; key and value point into it
    char* key;        // nullptr when only separators follow the prefix
    char* value;      // nullptr when none is given
};

// Splits `arg` into w. False when the prefix is missing (w is then unset).
bool split_word(const char* arg, optword& w);

// The key's first two characters as one number, the first in the high
// byte: keycode('b', 'a') matches "ba", "bandwidth" and so on.
constexpr uint16_t keycode(char a, char b) { return (uint16_t)((uint8_t)a << 8 | (uint8_t)b); }
uint16_t word_key(const optword& w);

// "Error in parameter: <arg>\n"; returns 1, the result of a rejection.
int16_t reject(const char* arg);
