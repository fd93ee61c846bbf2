// The BIOS tick count, which resident programs read in their handlers and
// installers alike.
#include "platform/tsr.h"
#include "platform/farmem.h"

uint32_t bios_ticks() { return far_rd32(far_addr(0x40, 0x6C)); }
