// The serial BIOS with the whole register block (the link start-up) and
// the service interrupt of a resident copy (a configuring start).
#include "platform/services.h"
#include "platform/dos/intcall.h"

void int14(Regs& r) { int14_call(&r); }
void int64(Regs& r) { int64_call(&r); }
