#include "resident/service.h"
#include "core/commands.h"
#include "core/state.h"
#include "platform/cpu.h"
#include "platform/farmem.h"

// The base-frequency text: at most what bf_str holds, whatever the count,
// and the count kept for the work pass. A count of 0 keeps the previous
// text and its count.
static void take_text(Regs& r)
{
    uint16_t n = lo(r.ax);
    if (n > sizeof st.bf_str) n = sizeof st.bf_str;
    if (n) st.bf_len = (uint8_t)n;
    for (uint16_t i = 0; i < n; ++i) st.bf_str[i] = (char)far_rd8(far_addr(r.ds, (uint16_t)(r.si + i)));
    // Where the copy left them: CX run down, SI and DI past the text.
    const FarAddr end = far_add(far_of(my_segment(), st.bf_str), n);
    r.si = (uint16_t)(r.si + n);
    r.cx = 0;
    r.es = end.seg;
    r.di = end.off;
}

void service(Regs& r)
{
    irq_enable();
    st.isTSRflag = 1;
    const uint8_t fn = hi(r.ax);
    if (fn == SVC_RANGE_RATE) {
        // With interrupts off: no other delivery and no work pass between
        // the bytes. Byte by byte, the offset wrapping within the caller's
        // segment. The return from the interrupt restores the caller's flags.
        irq_disable();
        st.rr_flag = 1;
        for (uint16_t i = 0; i < 8; ++i) st.rr_in[i] = far_rd8(far_addr(r.ds, (uint16_t)(r.dx + i)));
        st.rr_tick = st.tcount;
        st.rr_flag = 0;
        irq_enable();
        return;
    }
    if (fn == SVC_QUERY) {
        r.ax = 0;
        r.bx = my_segment();
        return;
    }
    if (fn == CMD_SET_BASE_FREQ) take_text(r);
    st.upd_command = fn;
}
