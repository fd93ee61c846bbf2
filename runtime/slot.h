// A resident driver's one-entry command slot, as a program beside it waits
// on it: the driver's next work pass executes a posted code and sets the
// slot back to 0, which is the acknowledgement.
#pragma once
#include "platform/farmem.h"

// True when the slot at `slot` reads 0 within about a second (ten pauses of
// 100 ms, about two timer ticks each: the driver runs a work pass at a tick
// whenever DOS is not busy).
bool slot_cleared(FarAddr slot);
