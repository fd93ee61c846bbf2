// The hotkeys' decision: which scan codes are taken from the foreground,
// what they leave to be posted, and the option that chooses the shift keys.
#include <gtest/gtest.h>
#include <set>
#include "core/commands.h"
#include "predictor/keys.h"

namespace {

const uint8_t CA = KEY_CTRL | KEY_ALT;
const uint8_t UP = 0x48, UP_RELEASE = 0xC8, C = 0x2E, Q = 0x10, DEL = 0x53, E0 = 0xE0;

void fresh(uint8_t shifts = CA)
{
    key_shifts = shifts;
    key_pending = 0;
    key_take(0x80 | UP, 0, true);   // forget a press still held
    key_take(0x80 | C, 0, true);
}

}  // namespace

TEST(Keys, WhichPressesAreTaken)
{
    struct Case { uint8_t setting, scan, bios_shifts; bool driver, taken; uint8_t posted; };
    const Case cases[] = {
        {CA, UP, CA, true, true, CMD_UP_10},
        {CA, UP, CA | 0x20 | 0x40, true, true, CMD_UP_10},              // Num and Caps Lock do not count
        {CA, UP, KEY_CTRL | KEY_LSHIFT, true, false, 0},                 // another combination
        {CA, UP, CA | KEY_RSHIFT, true, false, 0},                       // exactly the combination
        {CA, UP, KEY_ALT, true, false, 0},
        {CA, UP, 0, true, false, 0},
        {CA, UP, CA, false, false, 0},                                   // no driver: nobody's key
        {CA, C, CA, true, true, CMD_CLEAR_OFFSET},
        {CA, Q, CA, true, false, 0},                                     // AltGr's @ on some layouts
        {CA, DEL, CA, true, false, 0},                                   // the machine's restart
        {CA, E0, CA, true, false, 0},                                    // the prefix passes on
        {KEY_CTRL | KEY_SHIFT, UP, KEY_CTRL | KEY_RSHIFT, true, true, CMD_UP_10},   // either shift key
        {KEY_CTRL | KEY_SHIFT, UP, CA, true, false, 0},
        {KEY_ALT | KEY_SHIFT, UP, KEY_ALT | KEY_LSHIFT, true, true, CMD_UP_10},
        {0, UP, CA, true, false, 0},                                     // keys off
    };
    for (const Case& c : cases) {
        fresh(c.setting);
        EXPECT_EQ(key_take(c.scan, c.bios_shifts, c.driver), c.taken)
            << std::hex << (int)c.setting << " " << (int)c.scan << " " << (int)c.bios_shifts;
        EXPECT_EQ(key_pending, c.posted) << std::hex << (int)c.scan << " " << (int)c.bios_shifts;
    }
}

// The release of a hotkey is taken too, also when the shift keys were let
// go first; releases of other keys, and a second release, pass.
TEST(Keys, ReleaseFollowsItsPress)
{
    fresh();
    EXPECT_TRUE(key_take(UP, CA, true));
    EXPECT_FALSE(key_take(0x9D, 0, true)) << "Ctrl's release is the foreground's";
    EXPECT_FALSE(key_take(E0, 0, true));
    EXPECT_TRUE(key_take(UP_RELEASE, 0, true));
    EXPECT_FALSE(key_take(UP_RELEASE, 0, true));
    EXPECT_FALSE(key_take(0x80 | C, 0, true)) << "C was never pressed as a hotkey";
}

// One post at a time: a hotkey (or its repeat) while the last one waits is
// taken and dropped; once posted, the next one waits again.
TEST(Keys, OnePendingPostAtATime)
{
    fresh();
    EXPECT_TRUE(key_take(UP, CA, true));
    EXPECT_TRUE(key_take(UP, CA, true));   // the key repeating
    EXPECT_TRUE(key_take(C, CA, true));
    EXPECT_EQ(key_pending, CMD_UP_10);
    key_pending = 0;                       // posted
    EXPECT_TRUE(key_take(C, CA, true));
    EXPECT_EQ(key_pending, CMD_CLEAR_OFFSET);
}

// Every key posts a command of its own, and none the service interrupt
// would take for one of its functions (03h range rate, 19h text, 21h the
// segment query: an AH of 21h is answered, never posted).
TEST(Keys, MapPostsDistinctCommandsOnly)
{
    std::set<uint8_t> codes;
    int keys = 0;
    for (int scan = 0; scan < 0x80; ++scan) {
        const uint8_t c = key_code((uint8_t)scan);
        if (!c) continue;
        ++keys;
        codes.insert(c);
        EXPECT_GE(c, CMD_DOWN_10);
        EXPECT_LE(c, CMD_FORCE_OS);
        EXPECT_NE(c, SVC_QUERY);
        EXPECT_NE(c, CMD_SET_BASE_FREQ);
    }
    EXPECT_EQ((int)codes.size(), keys);
    for (uint8_t c : {CMD_UP_10, CMD_DOWN_10, CMD_UP_100, CMD_DOWN_100, CMD_UP_1000, CMD_DOWN_1000,
                      CMD_CLEAR_OFFSET, CMD_TOGGLE_UPDATE, CMD_TOGGLE_OS, CMD_FORCE_OS, CMD_DISPLAY_ON,
                      CMD_DISPLAY_OFF, CMD_TOGGLE_DISPLAY_BAND})
        EXPECT_EQ(codes.count(c), 1u) << std::hex << (int)c;
}

TEST(Keys, OptionChoosesTheShiftKeys)
{
    struct Case { const char* value; bool ok; uint8_t shifts; };
    const Case cases[] = {
        {"ca", true, CA}, {"CS", true, KEY_CTRL | KEY_SHIFT}, {"As", true, KEY_ALT | KEY_SHIFT},
        {"off", true, 0}, {"OFF", true, 0}, {"c", false, 0x55}, {"cax", false, 0x55}, {"", false, 0x55},
        {"on", false, 0x55},
    };
    for (const Case& c : cases) {
        key_shifts = 0x55;
        EXPECT_EQ(keys_choose(c.value), c.ok) << c.value;
        EXPECT_EQ(key_shifts, c.shifts) << c.value;
    }
}
