// Bench self-test program: sends its first argument to COM1 through the
// plain serial BIOS (no extension needed), then counts the answer bytes
// that arrive within ten timer ticks. Status 0 when something came back.
#include "platform/farmem.h"
#include "platform/services.h"
#include "runtime/fmt.h"

int main(int argc, char** argv)
{
    if (argc < 1) return 2;
    Regs r{};
    r.ax = 0x00E3;   // 9600 bit/s, no parity, one stop bit, 8 data bits
    int14(r);
    int sent = 0;
    for (const char* p = argv[0]; *p; ++p, ++sent) {
        r = Regs{};
        r.ax = (uint16_t)(0x0100 | (uint8_t)*p);
        int14(r);
    }
    const FarAddr ticks = far_addr(0x40, 0x6C);
    uint32_t start = far_rd32(ticks);
    int got = 0;
    while (far_rd32(ticks) - start < 10) {
        r = Regs{};
        r.ax = 0x0300;
        int14(r);
        if (r.ax & 0x0100) {   // data ready
            r = Regs{};
            r.ax = 0x0200;
            int14(r);
            got++;
        }
    }
    out_printf("sent %i answered %i\n", sent, got);
    return got ? 0 : 1;
}
