// The hooks' decisions: when a tick counts, when a pass runs, and what is
// left owed to the idle hook.
#include <gtest/gtest.h>
#include "core/state.h"
#include "platform/farmem.h"
#include "platform/host/pc.h"
#include "resident/schedule.h"
#include "tests/support/state_reset.h"

namespace {

// Drives tick_decide, idle_decide and pass_done through the shared state st and two DOS flag bytes
// in the host model's memory. Once isTSRflag is set, a tick advances both counters and then either
// claims busyflag for a pass or raises requestflag. An idle call serves a standing request when
// the critical-error byte and busyflag are clear. A non-zero decision leaves busyflag set until
// pass_done clears it, so the tick and idle helpers pair the two around a pass that only counts.
struct Schedule : ::testing::Test {
    int passes = 0;
    void SetUp() override
    {
        state_reset();
        st.inDOSflag = pc::s.dos.indos;
        // Adding FFFFh to a 16-bit offset steps back by one: the critical-error byte lies just
        // below InDOS.
        st.critERRflag = far_add(pc::s.dos.indos, 0xFFFF);
        st.isTSRflag = 1;
    }
    void dos(uint8_t indos, uint8_t crit)
    {
        far_wr8(st.inDOSflag, indos);
        far_wr8(st.critERRflag, crit);
    }
    // What the stubs do around the decisions, with a pass that only counts.
    void tick() { if (tick_decide()) { ++passes; pass_done(); } }
    void idle() { if (idle_decide()) { ++passes; pass_done(); } }
};

TEST_F(Schedule, DormantUntilTheServiceInterruptIsCalled)
{
    st.isTSRflag = 0;
    // Both free and busy DOS are tried, since a dormant tick must neither run a pass nor leave a
    // request behind.
    for (uint8_t b : {0, 1}) {
        dos(b, b);
        tick();
        idle();
    }
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(st.icount, 0);
    EXPECT_EQ(st.tcount, 0u);
    EXPECT_EQ(st.requestflag, 0);
}

TEST_F(Schedule, TickCountsAlwaysAndRunsOnlyWhenDosAndDriverAreFree)
{
    struct Case { uint8_t indos, crit; uint16_t busy; bool runs; };
    const Case cases[] = {
        {0, 0, 0, true}, {1, 0, 0, false}, {0, 1, 0, false}, {0, 0, 1, false},
        {1, 1, 0, false}, {0xFF, 0, 0, false}, {0, 0xFF, 1, false},
    };
    for (const Case& c : cases) {
        // Each row needs clean state, because a tick that runs leaves busyflag set and one that is
        // refused leaves a request.
        SetUp();
        st.icount = 10;
        st.tcount = 1000;
        st.busyflag = c.busy;
        dos(c.indos, c.crit);
        // The decision is called without the tick helper, whose pass_done would clear busyflag
        // before it could be checked.
        const uint32_t run = tick_decide();
        SCOPED_TRACE(testing::Message() << int(c.indos) << " " << int(c.crit) << " " << c.busy);
        EXPECT_EQ(run != 0, c.runs);
        EXPECT_EQ(st.icount, 11);
        EXPECT_EQ(st.tcount, 1001u);
        EXPECT_EQ(st.requestflag, c.runs ? 0 : 1);
        EXPECT_EQ(st.busyflag, c.runs ? 1 : c.busy);
    }
}

TEST_F(Schedule, TickInsideDosLeavesARequestThatTheNextIdleCallServes)
{
    dos(1, 0);
    tick();
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(st.requestflag, 1);
    idle();   // InDOS is set while DOS idles; only the critical-error byte counts
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(st.requestflag, 0);
    EXPECT_EQ(st.busyflag, 0);
    // The first idle call used up the request, so a second one finds nothing owed.
    idle();
    EXPECT_EQ(passes, 1);
}

TEST_F(Schedule, IdleCallWithoutARequestRunsNothing)
{
    st.icount = 5000;   // however long since the last pass
    idle();
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(st.busyflag, 0);
}

TEST_F(Schedule, IdleCallDuringACriticalErrorKeepsTheRequest)
{
    st.requestflag = 1;
    // InDOS stays set in both halves; only the critical-error byte changes, so it alone holds the
    // pass back.
    dos(1, 1);
    idle();
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(st.requestflag, 1);
    dos(1, 0);
    idle();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(st.requestflag, 0);
}

TEST_F(Schedule, IdleCallWhileAPassRunsRunsNothing)
{
    st.requestflag = 1;
    st.busyflag = 1;
    EXPECT_EQ(idle_decide(), 0u);
    EXPECT_EQ(st.requestflag, 1);
    EXPECT_EQ(st.busyflag, 1);
}

TEST_F(Schedule, TickRunningAPassLeavesAnEarlierRequestStanding)
{
    st.requestflag = 1;
    tick();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(st.requestflag, 1);
    // The tick's pass did not settle the earlier request, so this idle call runs a second pass.
    idle();
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(st.requestflag, 0);
}

TEST_F(Schedule, TickDuringAPassCountsAndAsksForAnotherPass)
{
    ASSERT_EQ(tick_decide(), 1u);   // a pass is under way from here
    EXPECT_EQ(tick_decide(), 0u);
    EXPECT_EQ(st.icount, 2);
    EXPECT_EQ(st.tcount, 2u);
    EXPECT_EQ(st.requestflag, 1);
    EXPECT_EQ(st.busyflag, 1);
    // Ending the pass clears only the busy mark; the refused tick's request was raised while it
    // ran.
    pass_done();
    EXPECT_EQ(st.busyflag, 0);
}

TEST_F(Schedule, CountersWrapAtTheirWidths)
{
    st.icount = 65535;
    // Starting at FFFFh shows the 32-bit count carrying past its low word, while the 16-bit icount
    // wraps to 0 on the same tick.
    st.tcount = 0xFFFFu;
    tick();
    EXPECT_EQ(st.icount, 0);
    EXPECT_EQ(st.tcount, 0x10000u);
    st.tcount = 0xFFFFFFFFu;
    tick();
    EXPECT_EQ(st.tcount, 0u);
}

}  // namespace
