// Coprocessor probes of the DOS self-check (tests/dos/fpu_probe.S); the
// host test supplies stand-ins.
#pragma once
#include "platform/asmlink.h"
#include <stdint.h>

extern "C" void fpu_probe_load();
extern "C" ASM_LINK void fpu_probe_dump(uint8_t* area);
