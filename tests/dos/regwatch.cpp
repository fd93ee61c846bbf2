// Test tool: REGWATCH ticks [IDLE]. Holds known values in the registers
// while `ticks` timer ticks go by (each one through the driver's timer hook
// and any pass it runs; with IDLE, INT 28h all the while too) and prints which registers came back changed
// ("changed: none" or the names); exit status 1 when any did.
#include "tests/dos/regwatch.h"
#include "runtime/fmt.h"
#include "runtime/num.h"

int main(int argc, char** argv)
{
    // The start-up hands over the arguments without the program's name.
    const uint32_t ticks = argc > 0 ? dec_mod32(argv[0]) : 18;
    const uint32_t changed = reg_watch(ticks, argc > 1);
    static const char* const names[] = {"EBX", "ECX", "EDX", "ESI", "EDI", "EBP",
                                        "ESP-high", "DS", "ES", "FS", "GS", "DF"};
    out_printf("changed:");
    if (changed == 0) out_printf(" none");
    for (int i = 0; i < 12; ++i)
        if (changed & (1u << i)) out_printf(" %s", names[i]);
    out_printf("\n");
    return changed ? 1 : 0;
}
