// Status block in text video memory, rows 4 to 7, columns 58 to 75.
#pragma once
#include <stdint.h>

void display(uint16_t band);
void justr(char* text, uint16_t width, char fill);
void fmtfreq(char* text);
