// The driver's entry stubs and stack as the installer needs them: far
// addresses of the interrupt entry points, as it puts them into the vector
// table, and the two stack routines. dos/entries.cpp for the DOS build,
// host/entries.cpp for the simulated PC.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

FarAddr entry_isr1C();   // timer hook
FarAddr entry_isr28();   // DOS idle hook
FarAddr entry_isr64();   // service interrupt

// The resident report names these two (C names, unmangled).
extern "C" {
// The stack pointer (SP) of the caller, in the program's own segment.
uint16_t stack_pointer();
// Calls `finish` on the driver's own stack, whose top the program's layout
// fixes above the resident part; the caller's stack is left for good. The
// installer runs on a stack of its own elsewhere, so nothing it does can
// reach into the driver's.
[[noreturn]] void run_on_driver_stack(void (*finish)());
}
