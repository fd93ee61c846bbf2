// The BIOS tick count, which resident programs read in their handlers and
// installers alike (the driver's installer alone: transient there).
#include "platform/tsr.h"
#include "platform/farmem.h"
#include "platform/part.h"

TRANSIENT uint32_t bios_ticks() { return far_rd32(far_addr(0x40, 0x6C)); }
