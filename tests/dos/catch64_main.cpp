// Service-interrupt catcher, installer: takes INT 64h and stays resident.
// `CATCH64 n` sends a serial block at each of the first n deliveries.
#include "bench/platform/bench_dos.h"
#include "bench/platform/bench_isr.h"
#include "platform/tsr.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"

extern uint16_t catch_writes;

int main(int argc, char** argv)
{
    if (argc > 0) catch_writes = (uint16_t)dec_mod32(argv[0]);
    dos_setvec(VEC_SERVICE, entry_addr(bench_isr_catch64));
    out_str("CATCH64 resident\n");
    keep_resident(0);
}
