#include "platform/services.h"
#include "platform/dos/intcall.h"

void int14(Regs& r) { int14_call(&r); }
