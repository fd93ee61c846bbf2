// SINCMD on the simulated PC: how it finds the driver and what it does
// when the driver's state is not where this build expects it (another
// release): commands go through the service interrupt, nothing is read or
// written at a guessed offset.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/commands.h"
#include "platform/host/pc.h"
#include "sincmd/driver.h"
#include "sincmd/sincmd.h"
#include "tests/support/state_reset.h"

// Where this build's driver keeps its state and its service entry.
const uint16_t drv_state_at = 0x1000;
const uint16_t drv_service_at = 0x0200;

namespace {

const uint16_t SEG = 0x3000;

struct Driver {
    bool signature = true;
    uint16_t entry = drv_service_at;   // another release has it elsewhere
    bool answers = true;
    std::vector<uint8_t> posted;       // AH of every call but the query
};
Driver drv;

uint8_t* at(uint16_t off) { return pc::mem + SEG * 16 + off; }

void start(const Driver& d)
{
    state_reset();
    drv = d;
    pc::mem[0x64 * 4] = (uint8_t)d.entry;
    pc::mem[0x64 * 4 + 1] = (uint8_t)(d.entry >> 8);
    pc::mem[0x64 * 4 + 2] = (uint8_t)SEG;
    pc::mem[0x64 * 4 + 3] = (uint8_t)(SEG >> 8);
    if (d.signature) std::memcpy(at((uint16_t)(d.entry + 10)), "Sintrova", 8);
    std::memcpy(at(drv_state_at), &st, sizeof st);   // the driver's state, as loaded
    pc::s.int64 = [](Regs& r) {
        if ((r.ax >> 8) == SVC_QUERY) {
            if (drv.answers) {
                r.ax = 0;
                r.bx = SEG;
            }
            return;
        }
        drv.posted.push_back((uint8_t)(r.ax >> 8));
    };
}

int run(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return sincmd_main((int)argv.size(), argv.data());
}

}  // namespace

TEST(SincmdDriver, FoundOnlyBehindItsSignatureAndWhenItAnswers)
{
    struct Case { bool vector; bool signature; bool answers; const char* out; };
    const Case cases[] = {
        {false, false, true, "SINCMD: Sintrova is not resident: load SINTROVA.COM first\n"},
        {true, false, true, "SINCMD: Sintrova is not resident: load SINTROVA.COM first\n"},
        {true, true, false, "SINCMD: the resident Sintrova does not answer: restart the PC and load it again\n"},
    };
    for (const Case& c : cases) {
        Driver d;
        d.signature = c.signature;
        d.answers = c.answers;
        start(d);
        if (!c.vector) std::memset(pc::mem + 0x64 * 4, 0, 4);
        bool called = false;
        if (!c.vector) pc::s.int64 = [&called](Regs&) { called = true; };
        EXPECT_EQ(run({"CLEAR"}), 1) << c.out;
        EXPECT_EQ(pc::s.out, c.out);
        EXPECT_FALSE(called) << "no call through an empty vector";
        EXPECT_TRUE(drv.posted.empty());
    }
}

// Another release: its entry point is not where this build has it. Plain
// codes still go through the interrupt; what needs the state (the slot
// write of 21h, the update modes, the read-back) is refused, and no byte
// at this build's offsets is touched.
TEST(SincmdDriver, AnotherReleaseGetsCodesButNoStateAccess)
{
    Driver d;
    d.entry = 0x0300;
    start(d);
    at(drv_state_at)[0] = 0x55;   // where this build has the slot: must stay as it is
    EXPECT_EQ(run({"UP", "100", "BANDS", "1", "UPDATE", "ON", "FREQ", "145000000", "FREQ", "12"}), 1);
    EXPECT_EQ(pc::s.out,
              "SINCMD: this Sintrova is of another release; its state is not read back "
              "(the SINCMD of its package reads it)\n"
              "Posted UP 100 (code 13h)\n"
              "SINCMD: BANDS 1 cannot be posted to this Sintrova: use the SINCMD of its package\n"
              "SINCMD: UPDATE ON needs the driver's state, which this Sintrova does not show: "
              "use TOGGLE UPDATE or TOGGLE REQUEST\n"
              "Posted FREQ 145000000 (code 19h)\n"
              "SINCMD: 12 Hz is refused as a base frequency: give one from 65537 to 4294901759 Hz\n");
    EXPECT_EQ(drv.posted, (std::vector<uint8_t>{CMD_UP_100, CMD_SET_BASE_FREQ}));
    EXPECT_EQ(at(drv_state_at)[0], 0x55);
    EXPECT_EQ(pc::s.paused_ms, 0u) << "no wait on a slot it cannot see";
}

// A band with an IF: a base frequency inside the range is still refused
// when the frequency sent for it (the IF plus its distance from the base
// at installation) would leave it, and the refusal names that rule too.
TEST(SincmdDriver, FrequencyRefusedForWhatItsBandsIfWouldSend)
{
    start(Driver{});
    st.d_bnd = 0;                             // FREQ acts on the band shown
    st.IF[0] = 100000;                        // base 145000000 at installation
    st.IF_offset[0] = 145000000 - 100000;
    std::memcpy(at(drv_state_at), &st, sizeof st);
    EXPECT_EQ(run({"FREQ", "144950000"}), 1);   // would send 50000 Hz
    EXPECT_EQ(pc::s.out, "SINCMD: 144950000 Hz is refused as a base frequency: give one from 65537 to "
                         "4294901759 Hz whose frequency sent with the band's IF lies there too\n");
    EXPECT_TRUE(drv.posted.empty());
}
