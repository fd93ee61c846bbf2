// DOS services the driver uses.
#pragma once
#include <stdint.h>
#include "platform/regs.h"
#include "platform/farmem.h"

// major * 256 + minor, as DOS function 30h reports them (minor 10 = x.10).
uint16_t dos_version();

// Extended error: function 59h (BX = 0); AX, BX, CX, DX, SI, DI, DS and
// ES as it returns them, in that order, into rec[0..7] (DS as DOS leaves
// it, ours unless the error names a place). Function 5D0Ah makes the
// 11-word record at `rec` current. C names: the resident report counts
// what their inline assembly pushes by name.
extern "C" void dos_xerror_get(uint16_t* rec);
extern "C" void dos_xerror_set(const void* rec);

// Address of the InDOS byte (function 34h).
FarAddr dos_indos_addr();

// Gives the program's copy of the environment back to DOS (a resident
// program never reads it again).
void dos_free_environment();

[[noreturn]] void dos_exit(uint8_t status);
// Terminate and stay resident keeping `paragraphs` from the PSP on.
[[noreturn]] void dos_keep(uint8_t status, uint16_t paragraphs);

// One character to standard output (redirectable).
void out_char(char c);
// One character straight to the console, not redirectable.
void con_char(char c);
