// The bench's and the tests' interrupt entry stubs (dos/bench_isr_*.S).
// Each runs its handler on a private stack (platform/tsr.h); the handler,
// extern "C" and ASM_LINK, is the program's own and declared with it.
#pragma once
#include "platform/farmem.h"

extern "C" {
// Partner. bench_isr63 is the entry that carries the partner signature
// at offset 10 and only returns; bench_isr1C runs bench_partner_tick (not
// when a tick arrives while the previous one is still being served) and
// then jumps to bench1C_chain.
void bench_isr63();
void bench_isr1C();
extern FarAddr bench1C_chain;

// Service-interrupt catcher of the tests (runs bench_catch_call).
void bench_isr_catch64();

// Receiving program: the UART interrupt of the port it listens on (runs
// bench_rx_irq).
void bench_isr_rx();
}
