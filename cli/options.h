// Command-line options: installation (options1) and reconfiguration of a
// resident copy (options2).
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

// Installer: 0 accepted, 1 rejected (reported); "?" prints the help text
// and ends the program with status 1.
int16_t options1(const char* arg);
// After the last argument: what depends on several options together (fast
// tracking against the line's speed); 0, or 1 with the rejection reported.
int16_t options1_done();
// Prints the help text and ends the program with status 1.
[[noreturn]] void help();

// Configuring instance: references into the resident copy, set by main.
extern FarAddr cmd_ptr, bf_ptr, mm_ptr, uflag_ptr, ft_ptr, com_ptr;
int16_t options2(const char* arg);
// True when the resident copy's command slot reads 0 within about 1 s.
bool waitcmd();
