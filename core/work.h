// One unit of background work: pending command, then one phase of the
// 21-phase update cycle.
#pragma once
#include <stdint.h>

// A C name: the hooks call it from assembly.
extern "C" void sintrova_work();

// The pass of nearly every tick, when no command waits, no block is left
// half sent and the cycle (or fast tracking) only counts: done here,
// returning 1, or nothing done and 0, when the whole pass must run. It is
// a few compares and stores and makes no DOS or BIOS call, so the timer
// hook runs it where it stands, on the interrupted program's stack with
// interrupts still disabled, and needs neither the driver's stack nor the
// extended-error bracket for it.
extern "C" uint32_t work_light();
