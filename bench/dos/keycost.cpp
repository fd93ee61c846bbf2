// KEYCOST file: what each keyboard interrupt costs. Puts the meter in front
// of INT 09h, reads keys as a foreground program until Esc (or about 30
// seconds), gives the vector back and writes one line per interrupt:
// `scan cycles` (scan code in hex, cycles in decimal). Needs DOSBox with
// cputype=pentium_slow (the cycle counter) at core=normal and a fixed
// cycle count, where one cycle is one instruction.
#include "bench/platform/bench_dos.h"
#include "bench/platform/bench_keys.h"
#include "platform/cpu.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"

enum : uint8_t { VEC_KEYBOARD = 0x09 };

int main(int argc, char** argv)
{
    if (argc != 1) {
        out_printf("KEYCOST file\n");
        return 1;
    }
    irq_disable();
    keycost_chain = dos_getvec(VEC_KEYBOARD);
    dos_setvec(VEC_KEYBOARD, entry_addr(bench_keycost_isr9));
    irq_enable();
    const uint32_t end = bios_ticks() + 546;
    while ((int32_t)(end - bios_ticks()) > 0)
        if (kbd_ready() && kbd_read() == 0x011B) break;
    irq_disable();
    dos_setvec(VEC_KEYBOARD, keycost_chain);
    irq_enable();
    const int32_t h = file_create(argv[0]);
    if (h < 0) return 1;
    static const char hex[] = "0123456789ABCDEF";
    for (uint16_t i = 0; i < keycost_n; ++i) {
        char line[16];
        line[0] = hex[keycost_scan[i] >> 4];
        line[1] = hex[keycost_scan[i] & 15];
        line[2] = ' ';
        uint16_t n = (uint16_t)(3 + utoa10(keycost_cycles[i], line + 3));
        line[n++] = '\r';
        line[n++] = '\n';
        file_write(h, line, n);
    }
    file_close(h);
    return 0;
}
