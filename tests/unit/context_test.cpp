/*
 * Checks that the driver gives back what it borrows: the DOS extended error and the foreground
 * program's interrupt vectors. The cases put known values into the simulated PC, run the save,
 * swap and restore calls, and compare. The order matters: save_my_fpvec() must run while the
 * driver's own vectors are in place, before the foreground's are written.
 */
#include <gtest/gtest.h>
#include "core/context.h"
#include "resident/fpvec.h"
#include "tests/support/state_reset.h"
#include "platform/host/pc.h"
#include "platform/vectors.h"
#include "core/doppler.h"
#include <cstring>

namespace {

TEST(Context, ExtendedErrorComesBackAsDosGaveIt)
{
    state_reset();
    pc::s.dos.xerror = Regs{0x0002, 0x0801, 0x0201, 0x1111, 0, 0x2222, 0x3333, 0x4444, 0x5555, 0};
    xerror_save();
    pc::s.dos.xerror = Regs{0x0012, 0, 0, 0, 0, 0, 0, 0, 0, 0};   // a pass's own error
    xerror_restore();
    // DS is the caller's: DOS returns it unchanged, and the caller is us.
    ASSERT_EQ(pc::s.dos.xerror_sets.size(), 1u);
    // Words lie low byte first, so 0801h becomes 01 08. The 4444h given above does not return;
    // 1234h stands in its place.
    const std::vector<uint8_t> rec = {0x02, 0x00, 0x01, 0x08, 0x01, 0x02, 0x11, 0x11,
                                      0x22, 0x22, 0x33, 0x33, 0x34, 0x12, 0x55, 0x55,
                                      0, 0, 0, 0, 0, 0};
    EXPECT_EQ(pc::s.dos.xerror_sets[0], rec);
}

}  // namespace

namespace {

const uint8_t fp_vectors[] = {0x02, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E};

void fill_vectors(uint16_t seg)
{
    // The offset depends on the vector number (34h gets 0340h), so an entry restored to the wrong
    // slot shows.
    for (uint8_t n : fp_vectors) vec_write(n, far_addr(seg, (uint16_t)(n * 16)));
}

std::vector<uint8_t> vector_table() { return {pc::mem, pc::mem + 1024}; }

TEST(Context, SwapPutsOwnVectorsInAndRestoreGivesTheForegroundsBack)
{
    state_reset();
    fill_vectors(0x1234);                // ours, at installation
    save_my_fpvec();
    fill_vectors(0x5678);                // a foreground program's support
    vec_write(0x33, far_addr(0xAAAA, 0xBBBB));   // a neighbour that must stay
    vec_write(0x3F, far_addr(0xCCCC, 0xDDDD));
    auto foreground = vector_table();

    swap_fpvec();
    for (uint8_t n : fp_vectors) {
        EXPECT_EQ(vec_read(n).seg, 0x1234) << int(n);
        EXPECT_EQ(vec_read(n).off, n * 16) << int(n);
    }
    EXPECT_EQ(vec_read(0x33).seg, 0xAAAA);
    EXPECT_EQ(vec_read(0x3F).seg, 0xCCCC);
    EXPECT_TRUE(pc::s.irq_enabled);
    // The count runs on: one disable for the swap, a second for the restore.
    EXPECT_EQ(pc::s.irq_disables, 1u);

    restore_old_fpvec();
    EXPECT_EQ(vector_table(), foreground);
    EXPECT_TRUE(pc::s.irq_enabled);
    EXPECT_EQ(pc::s.irq_disables, 2u);
}

TEST(Context, SoftwarePathLeavesTheVectorsAsTheForegroundHadThem)
{
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        state_reset();
        fill_vectors(0x1234);
        save_my_fpvec();
        if (changed) fill_vectors(0x9999);
        auto before = vector_table();
        st.numcoflag = 0;
        double r = 1.5e-6;
        std::memcpy(st.rr_in, &r, 8);
        // 435,000,000 Hz times 1.5e-6 is 652.5; the expected shift is -652, whether or not the
        // vectors were changed.
        EXPECT_EQ(calc_doppler(BAND2), -652);
        EXPECT_EQ(vector_table(), before);
        EXPECT_TRUE(pc::s.irq_enabled);
    }
}

}  // namespace
