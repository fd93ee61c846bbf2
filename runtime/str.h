// String and memory helpers shared by both builds (no C library on DOS).
#pragma once
#include <stdint.h>

uint16_t str_len(const char* s);
// Copies s with its terminator; returns the end (the terminator) in dst.
char* str_copy(char* dst, const char* s);
int str_eq(const char* a, const char* b);
int mem_eq(const void* a, const void* b, uint16_t n);
void mem_copy(void* dst, const void* src, uint16_t n);
void mem_fill(void* dst, uint8_t v, uint16_t n);
inline char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }
inline int is_digit(char c) { return c >= '0' && c <= '9'; }
inline int is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
