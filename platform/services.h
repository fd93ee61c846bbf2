// Software interrupts the driver issues: the serial BIOS and the service
// interrupt of a resident copy.
#pragma once
#include "platform/regs.h"

// INT 14h with the whole register block loaded and stored back.
void int14(Regs& r);
// INT 64h.
void int64(Regs& r);
