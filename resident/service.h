// The service interrupt's decisions as compiled code, for the host build:
// the DOS build's handler is resident/platform/dos/isr64.S, which must stay free of
// compiled code because it runs on its caller's stack. Both take the same
// registers and leave the same state; the tests hold them to it (the model
// by behaviour, the handler by its bytes).
#pragma once
#include "platform/regs.h"

// One INT 64h call: r holds the caller's registers on entry and what the
// caller gets back on return. The caller's memory is read through far_rd8.
void service(Regs& r);
