#include "resident/schedule.h"
#include "core/state.h"
#include "platform/farmem.h"

// DOS is inside a function (InDOS) or handling a critical error: a pass
// now could re-enter it.
static bool dos_busy()
{
    return far_rd8(st.inDOSflag) != 0 || far_rd8(st.critERRflag) != 0;
}

uint32_t tick_decide()
{
    if (st.isTSRflag == 0) return 0;
    ++st.icount;
    ++st.tcount;
    if (dos_busy() || st.busyflag != 0) {
        st.requestflag = 1;
        return 0;
    }
    st.busyflag = 1;
    return 1;
}

uint32_t idle_decide()
{
    // Only the critical-error byte counts here: DOS calls its idle
    // interrupt from inside a function, with InDOS set, precisely when a
    // DOS call from a pass is safe.
    if (st.requestflag == 0 || st.busyflag != 0 || far_rd8(st.critERRflag) != 0) return 0;
    st.busyflag = 1;
    st.requestflag = 0;
    return 1;
}

void pass_done()
{
    st.busyflag = 0;
}
