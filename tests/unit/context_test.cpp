#include <gtest/gtest.h>
#include "resident/context.h"
#include "tests/support/state_reset.h"
#include "platform/host/pc.h"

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
    const std::vector<uint8_t> rec = {0x02, 0x00, 0x01, 0x08, 0x01, 0x02, 0x11, 0x11,
                                      0x22, 0x22, 0x33, 0x33, 0x34, 0x12, 0x55, 0x55,
                                      0, 0, 0, 0, 0, 0};
    EXPECT_EQ(pc::s.dos.xerror_sets[0], rec);
}

}  // namespace
