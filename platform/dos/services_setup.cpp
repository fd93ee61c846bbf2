// The service interrupt of a resident copy, as a configuring start calls it.
#include "platform/services.h"
#include "platform/dos/intcall.h"

void int64(Regs& r) { int64_call(&r); }
