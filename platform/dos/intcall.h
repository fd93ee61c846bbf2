// Register-block interrupt calls (intcall_setup.S).
#pragma once
#include "platform/asmlink.h"
#include "platform/regs.h"

extern "C" ASM_LINK void int14_call(Regs* r);
extern "C" ASM_LINK void int21_call(Regs* r);
extern "C" ASM_LINK void int64_call(Regs* r);
