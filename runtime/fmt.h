// Formatted output: %s, %c, %i/%d, %u, %li/%ld, %lu, %x (and %%).
#pragma once
#include <stdint.h>

// To standard output.
void out_printf(const char* fmt, ...);
// Straight to the console.
void con_printf(const char* fmt, ...);
void out_str(const char* s);
