// Command-line options: installation (options1) and reconfiguration of a
// resident copy (options2).
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

// Installer: 0 accepted, 1 rejected (reported); "?" prints the help text
// and ends the program with status 1.
int16_t options1(const char* arg);
// Prints the help text and ends the program with status 1.
[[noreturn]] void help();

// Configuring instance: references into the resident copy, set by main.
extern FarAddr cmd_ptr, bf_ptr, mm_ptr, uflag_ptr;
int16_t options2(const char* arg);
// True when the resident copy's command slot reads 0 within about 1 s.
bool waitcmd();
