// Entries of the hotkeys (keys_hook.S) and what they share with the
// compiled handler and the installer.
#pragma once
#include <stdint.h>
#include "platform/asmlink.h"
#include "platform/farmem.h"
#include "platform/tsr.h"

extern "C" void keys_isr15();
extern "C" void keys_isr1C();
extern "C" void keys_isr28();
extern "C" FarAddr keys15_chain, keys1C_chain, keys28_chain;
// DOS's InDOS byte (the critical-error byte lies below it).
extern "C" FarAddr keys_indos;
// Set by keys_intercept: the scan code is a hotkey's.
extern "C" uint8_t keys_taken;
// The keyboard intercept's decision, on the private stack.
extern "C" ASM_LINK void keys_intercept(IsrFrame* f);
