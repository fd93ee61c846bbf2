// The rotor's line through the serial layer, against the fake serial-BIOS
// extension: a transmit ring with little or no room never cuts or mixes a
// text, a dead rotor or a noisy line cost a bounded read, and the rotor's
// answers are read when they come.
#include <gtest/gtest.h>
#include <string>
#include "bench/host/rotsim.h"
#include "rotor/link.h"
#include "tests/support/fake_serial.h"
#include "tests/support/state_reset.h"

namespace {

rot_config config()
{
    rot_config c{};
    c.proto = ROT_GS232;
    c.range = 4500;
    c.min_move = 10;
    c.pre_s = 30;
    c.speed = 60;
    return c;
}

// A plan by hand: the whole pass on one shift, following from t = 100 to 400.
rot_plan plan()
{
    rot_plan p{};
    p.pre_t = 70;
    p.rise_t = 100;
    p.set_t = 400;
    p.split_t = 401;
    p.az0 = 1000;
    p.first_az = 1000;
    return p;
}

class RotorLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_reset();
        rig = &fake::install();
    }
    fake::Serial* rig;
};

// Each turn the ring takes `room` bytes (0: none for a stretch): what goes
// out on the line is whole texts in order, the rotor model refusing none.
TEST_F(RotorLink, LittleRoomNeverCutsATextApart)
{
    const size_t rooms[] = {1, 3, 5, 9, 64};
    for (size_t room : rooms) {
        SCOPED_TRACE(room);
        rig = &fake::install();
        rot_config c = config();
        rot_plan p = plan();
        rot_follow f;
        rot_follow_start(&f, &p);
        rot_link l;
        rot_link_start(&l, 2, 0);
        for (int32_t t = 0; t < 450; t++) {
            rig->tx_room = (t >= 200 && t < 230) ? 0 : room;
            rot_link_work(&l, &f, &c, t, (int16_t)(1000 + 5 * (t - 100)), (int16_t)(t > 100 ? 300 : 0));
        }
        bench::RotModel m;
        m.range = 450;
        m.feed(rig->wire, 0);
        EXPECT_EQ(m.malformed(), 0) << rig->wire;
        ASSERT_GE(m.log.size(), 3u);
        EXPECT_EQ(m.log.front().text, "W100 000");   // the rise point first
        for (size_t i = 1; i < m.log.size(); i++) EXPECT_GE(m.log[i].az, m.log[i - 1].az);
        for (const fake::Call& call : rig->calls) {
            if ((call.in.ax >> 8) == 0x0A) {
                EXPECT_EQ(call.in.dx, 1) << "the rotor's own port";
            }
        }
    }
}

// No room for 30 turns: the next text is the position of its moment, not a
// backlog of the missed ones.
TEST_F(RotorLink, AFullRingDelaysButQueuesNothing)
{
    rot_config c = config();
    rot_plan p = plan();
    rot_follow f;
    rot_follow_start(&f, &p);
    rot_link l;
    rot_link_start(&l, 2, 0);
    std::string before;
    for (int32_t t = 0; t < 300; t++) {
        rig->tx_room = (t >= 200 && t < 230) ? 0 : 100;
        if (t == 200) before = rig->wire;
        rot_link_work(&l, &f, &c, t, (int16_t)(1000 + 5 * (t - 100)), 300);
        if (t == 229) {
            EXPECT_EQ(rig->wire, before);
        }
        if (t == 230) {
            EXPECT_EQ(rig->wire.substr(before.size()), "W165 030\r");   // 100 + 0.5 * 130 degrees
        }
    }
}

// A rotor that never answers: the queries go out every n turns while
// nothing else is owed, each turn reads once and returns. Answers that
// come are read, a bad or overlong line is passed over, and a flood of
// noise is read 32 bytes a turn.
TEST_F(RotorLink, AnswersAndSilence)
{
    rot_config c = config();
    rot_link l;
    rot_link_start(&l, 3, 10);
    for (int i = 0; i < 100; i++) rot_link_work(&l, nullptr, &c, i, 0, 0);
    std::string ten;
    for (int i = 0; i < 10; i++) ten += "C2\r";
    EXPECT_EQ(rig->wire, ten);
    EXPECT_EQ(l.seen, 0);
    rig->rx = "\rAZ=12  EL=045\r\n" + std::string(100, 'x') + "\r\nAZ=123  EL=045\r\n";
    size_t calls = rig->calls.size();
    for (int i = 0; i < 5; i++) rot_link_work(&l, nullptr, &c, 100 + i, 0, 0);
    EXPECT_EQ(l.seen, 1);
    EXPECT_EQ(l.seen_az, 1230);
    EXPECT_EQ(l.seen_el, 450);
    EXPECT_EQ(l.bad_lines, 1);   // the short one; the overlong is dropped unread
    for (size_t i = calls; i < rig->calls.size(); i++) {
        if ((rig->calls[i].in.ax >> 8) == 0x0B) {
            EXPECT_LE(rig->calls[i].read_room, ROT_RX_BYTES);
        }
    }
}

}  // namespace
