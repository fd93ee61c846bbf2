// Interrupt entries of the serial extension (dos/entries.S). Both run the
// handler on the extension's private stack with interrupts disabled
// throughout, so the rings need no further guard and one stack serves both.
// The handlers take the frame in the build's register convention.
#pragma once
#include <stdint.h>
#include "platform/tsr.h"
#include "platform/farmem.h"

// INT 14h: calls with DX = serext_dx go to serext_call, all others jump
// to serext_chain, the handler found at installation.
extern "C" void serext_isr14();
extern "C" uint16_t serext_dx;
extern "C" FarAddr serext_chain;

// The UART's interrupt line.
extern "C" void serext_isr_uart();
// The handlers they run, serext_call and serext_irq, are the extension's
// own (serext/serext.h).

// The segment of the private stack, which the entries load with SS: the
// program's own, set before either entry is hooked.
extern "C" uint16_t serext_stack_seg;
