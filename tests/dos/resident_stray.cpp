// Resident code that calls what the driver's installer alone uses, in
// another file (a far accessor) and in its own (a function marked
// TRANSIENT): the resident report must refuse both.
#include "platform/farmem.h"
#include "platform/part.h"

TRANSIENT __attribute__((noinline)) static uint16_t stray_setup(uint16_t v) { return (uint16_t)(v * 3); }

uint16_t stray_resident() { return stray_setup(far_rd16(far_addr(0x40, 0x10))); }
