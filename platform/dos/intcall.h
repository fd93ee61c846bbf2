// Register-block interrupt calls (intcall.S).
#pragma once
#include "platform/regs.h"

extern "C" void int14_call(Regs* r);
extern "C" void int21_call(Regs* r);
extern "C" void int64_call(Regs* r);
