// Background scheduling: the decisions of the timer hook and the DOS idle
// hook. The hooks' entry stubs (resident/platform/dos/hooks.S) do the machine-state
// work (registers, chaining, the stack switch) and call these on the
// interrupted program's stack, so they stay small leaves.
#pragma once
#include <stdint.h>

extern "C" {
// Timer tick, after the previous handler, interrupts disabled. Counts the
// tick once the service interrupt has woken the driver; returns 1 with
// busyflag claimed when a work pass is to run now, or leaves a request for
// the idle hook when DOS is busy or a pass is running.
uint32_t tick_decide();
// DOS idle call, after the previous handler, interrupts enabled. Returns 1
// with busyflag claimed and the request taken when an owed pass may run.
uint32_t idle_decide();
// A pass has ended and the stack is switched back.
void pass_done();
}
