// The bench build's call log: a word count n, then n records of 4 bytes
// (function AH, port DX low byte, AL as given, 0); the first 200 calls.
#include "serext/calllog.h"
#include "platform/farmem.h"
#include "platform/regs.h"

enum : uint16_t { LOG_MAX = 200 };
enum : uint8_t { FN_LOG = 0xF0 };

struct LogRec {
    uint8_t fn, port, al, zero;
};

static struct {
    uint16_t n;
    LogRec rec[LOG_MAX];
} call_log;

bool sx_bench_call(IsrFrame* f)
{
    if (hi(f->ax) == FN_LOG) {
        f->ax = 0;
        f->es = my_segment();
        f->bx = (uint16_t)(uint32_t)&call_log;
        return true;
    }
    if (call_log.n < LOG_MAX) {
        LogRec& r = call_log.rec[call_log.n];
        r.fn = hi(f->ax);
        r.port = lo(f->dx);
        r.al = lo(f->ax);
        r.zero = 0;
        call_log.n = (uint16_t)(call_log.n + 1);
    }
    return false;
}
