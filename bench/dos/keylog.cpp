// KEYLOG file ticks: a foreground program's keys. Reads the BIOS keyboard
// until Esc or for at most `ticks` timer ticks, and writes each key as
// four hex digits (scan code, character) on a line of its own; Esc ends
// the file as "011B".
#include "bench/platform/bench_dos.h"
#include "bench/platform/bench_keys.h"
#include "runtime/fmt.h"
#include "runtime/num.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        out_printf("KEYLOG file ticks\n");
        return 1;
    }
    const int32_t h = file_create(argv[0]);
    if (h < 0) {
        out_printf("KEYLOG: cannot create %s\n", argv[0]);
        return 1;
    }
    const uint32_t end = bios_ticks() + dec_mod32(argv[1]);
    static const char hex[] = "0123456789ABCDEF";
    while ((int32_t)(end - bios_ticks()) > 0) {
        if (!kbd_ready()) continue;
        const uint16_t k = kbd_read();
        const char line[6] = {hex[k >> 12], hex[(k >> 8) & 15], hex[(k >> 4) & 15], hex[k & 15], '\r', '\n'};
        file_write(h, line, sizeof line);
        if (k == 0x011B) break;
    }
    file_close(h);
    return 0;
}
