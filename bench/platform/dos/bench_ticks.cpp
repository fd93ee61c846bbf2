// BIOS data the bench's programs read and change, in resident and
// foreground code alike.
#include "bench/platform/bench_dos.h"
#include "platform/farmem.h"

void set_equipment_word(uint16_t w) { far_wr16(far_addr(0x40, 0x10), w); }
