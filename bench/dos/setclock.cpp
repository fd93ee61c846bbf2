// SETCLOCK: sets the DOS clock, as an operator would before a pass.
//
//   SETCLOCK yyyy mm dd hh mm ss [tenths]
//
// The date through DOS, the time as the BIOS tick count since midnight
// (DOS's time of day follows it).
#include "bench/dos/clock_ticks.h"
#include "bench/platform/bench_dos.h"
#include "runtime/fmt.h"
#include "runtime/num.h"

int main(int argc, char** argv)
{
    if (argc < 6) {
        out_str("usage: SETCLOCK yyyy mm dd hh mm ss [tenths]\n");
        return 1;
    }
    uint32_t v[7] = {};
    for (int i = 0; i < argc && i < 7; ++i) v[i] = dec_mod32(argv[i]);
    if (v[3] > 23 || v[4] > 59 || v[5] > 59 || v[6] > 9 ||
        !dos_set_date((uint16_t)v[0], (uint8_t)v[1], (uint8_t)v[2])) {
        out_str("SETCLOCK: not a date and time\n");
        return 1;
    }
    bios_set_ticks(ticks_of_tenths(((v[3] * 60 + v[4]) * 60 + v[5]) * 10 + v[6]));
    return 0;
}
