// SPY64: stands in front of the driver's service interrupt (or for it, when
// no driver is loaded) and keeps the command codes posted to it; the
// bench reads them with PROBE PEEK at spy_count and spy_log.
#include "bench/platform/bench_keys.h"
#include "platform/cpu.h"
#include "platform/tsr.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"

int main(int, char**)
{
    irq_disable();
    spy_chain = dos_getvec(VEC_SERVICE);
    dos_setvec(VEC_SERVICE, entry_addr(bench_isr_spy64));
    irq_enable();
    out_printf("SPY64: in front of %s\n", spy_chain.seg ? "the service interrupt" : "nothing");
    keep_resident(0);
}
