// Service-interrupt catcher, installer: takes INT 64h and stays resident.
#include "platform/bench_dos.h"
#include "platform/bench_isr.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"

int main(int, char**)
{
    dos_setvec(VEC_SERVICE, entry_addr(bench_isr_catch64));
    out_str("CATCH64 resident\n");
    keep_resident(0);
}
