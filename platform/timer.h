// Busy wait measured on the system timer, interrupts enabled, no DOS call.
#pragma once
#include <stdint.h>

void pause_ms(uint16_t ms);
