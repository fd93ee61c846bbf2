// A band with an IF, from the option to the rig: every IF the installation
// takes lets the band be sent, and lets every base frequency the rule takes
// with it be set, by a configuring start and by function 19h, and sent as
// the IF plus its distance from the base frequency at installation.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "cli/options.h"
#include "core/commands.h"
#include "core/state.h"
#include "core/trx.h"
#include "core/work.h"
#include "platform/host/pc.h"
#include "tests/support/fake_serial.h"
#include "tests/support/freq_texts.h"
#include "tests/support/state_reset.h"

namespace {

const uint32_t BASE0 = 145900000;
const uint16_t RES_SEG = 0x5000;

std::string fa(uint32_t hz)
{
    std::string d = std::to_string(hz);
    return "FA" + std::string(11 - d.size(), '0') + d + ";";
}

// Installs band 1 with the IF as main does: the options, then the IF
// offset from the base frequency.
void install(const IfText& f)
{
    state_reset();
    fake::install();
    st.screen = far_addr(0xB800, 0);
    st.d_bnd = BAND1;
    st.uflag = 0;
    ASSERT_EQ(options1(("/f1=" + std::to_string(BASE0)).c_str()), 0);
    ASSERT_EQ(options1((std::string("/i1=") + f.text).c_str()), 0);
    if (st.IF[0] != 0) st.IF_offset[0] = (int32_t)(st.base_freq[0] - st.IF[0]);
}

// What band 1 is sent for its base frequency now.
std::string sent_for_base()
{
    const size_t before = fake::serial().commands.size();
    update(BAND1, 1);
    return fake::commands_since(before);
}

// Function 19h's text, executed by a work pass; true when it was taken.
bool text_19h(uint32_t hz)
{
    const std::string t = std::to_string(hz);
    std::memcpy(st.bf_str, t.c_str(), t.size());
    st.bf_len = (uint8_t)t.size();
    st.upd_command = CMD_SET_BASE_FREQ;
    st.upd_phase = 3;   // keep the cycle off the bands
    sintrova_work();
    return st.base_freq[0] == hz;
}

// A configuring start's /f1= against a copy of this state standing in for
// the resident one (which runs no pass); true when it was taken.
bool option_f1(uint32_t hz)
{
    std::memcpy(pc::mem + RES_SEG * 16, &st, sizeof st);
    bf_ptr = far_of(RES_SEG, &st.base_freq);
    cmd_ptr = far_of(RES_SEG, &st.upd_command);
    const std::string arg = "/f1=" + std::to_string(hz);
    const bool taken = options2(arg.c_str()) == 0;
    drvstate res;
    std::memcpy(&res, pc::mem + RES_SEG * 16, sizeof res);
    EXPECT_EQ(res.base_freq[0], taken ? hz : st.base_freq[0]) << arg;
    pc::s.out.clear();
    return taken;
}

}  // namespace

TEST(IntermediateFrequency, EveryTakenIFIsSentAndTakesItsBaseFrequencies)
{
    for (const IfText& f : if_texts) {
        if (!f.taken) continue;
        SCOPED_TRACE(std::string("/i1=") + f.text + ": " + f.why);
        install(f);
        const uint32_t at_base = f.hz ? f.hz : BASE0;
        EXPECT_EQ(sent_for_base(), "DC0;MD4;" + fa(at_base));
        // Base frequencies 1 kHz either side: taken wherever what would be
        // sent for them is, by both ways in; and then sent exactly.
        for (int32_t by : {-1000, 1000, 0}) {
            const uint32_t hz = BASE0 + (uint32_t)by;
            const uint32_t would_send = at_base + (uint32_t)by;
            const bool fits = would_send >= 65537u && would_send <= 4294901759u;
            SCOPED_TRACE(hz);
            EXPECT_EQ(option_f1(hz), fits);
            EXPECT_EQ(text_19h(hz), fits);
            if (fits) {
                EXPECT_EQ(sent_for_base(), "DC0;MD4;" + fa(would_send));
            }
        }
    }
}
