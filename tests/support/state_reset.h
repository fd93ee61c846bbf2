// Host tests start every case from the driver's initial state and a fresh
// simulated PC.
#pragma once
#include "core/state.h"

// Puts `st` back to the values it had when the program was loaded.
void state_reset();
