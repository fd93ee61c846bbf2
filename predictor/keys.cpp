// Resident: runs inside the keyboard interrupt.
#include "predictor/keys.h"
#include "core/commands.h"

uint8_t key_shifts = KEY_CTRL | KEY_ALT;
volatile uint8_t key_pending;

// The press of a hotkey taken, so that its release is taken too (it may
// come after the shift keys are let go); 0 when none.
static uint8_t held;

// Set 1 scan codes of the keys used. The arrows and the page keys of the
// keypad give the same codes as the grey ones (without the E0 prefix,
// which passes on as it came).
enum : uint8_t {
    SC_R = 0x13, SC_U = 0x16, SC_S = 0x1F, SC_F = 0x21, SC_H = 0x23,
    SC_C = 0x2E, SC_B = 0x30, SC_N = 0x31,
    SC_UP = 0x48, SC_PGUP = 0x49, SC_LEFT = 0x4B, SC_RIGHT = 0x4D, SC_DOWN = 0x50, SC_PGDN = 0x51,
};

// Letters that an AltGr layout (which Ctrl+Alt also reaches under KEYB)
// puts characters on are left alone: Q, E, M, the digits and the
// punctuation.
static const struct { uint8_t scan, code; } map[] = {
    {SC_UP, CMD_UP_10}, {SC_DOWN, CMD_DOWN_10},
    {SC_RIGHT, CMD_UP_100}, {SC_LEFT, CMD_DOWN_100},
    {SC_PGUP, CMD_UP_1000}, {SC_PGDN, CMD_DOWN_1000},
    {SC_C, CMD_CLEAR_OFFSET},
    {SC_B, CMD_TOGGLE_DISPLAY_BAND},
    {SC_N, CMD_NEXT_UPDATE_BAND},
    {SC_U, CMD_TOGGLE_UPDATE},
    {SC_R, CMD_TOGGLE_OS},
    {SC_F, CMD_FORCE_OS},
    {SC_S, CMD_DISPLAY_ON},
    {SC_H, CMD_DISPLAY_OFF},
};

uint8_t key_code(uint8_t scan)
{
    for (const auto& m : map)
        if (m.scan == scan) return m.code;
    return 0;
}

// Either shift key counts as "shift"; Caps, Num and Scroll Lock and the
// Insert state do not count at all.
static uint8_t held_shifts(uint8_t shifts)
{
    uint8_t s = (uint8_t)(shifts & (KEY_CTRL | KEY_ALT));
    if (shifts & KEY_SHIFT) s = (uint8_t)(s | KEY_SHIFT);
    return s;
}

bool key_take(uint8_t scan, uint8_t shifts, bool driver)
{
    if (scan & 0x80) {
        // A release: ours only when its press was (0xE0 and 0xE1, the
        // prefixes, have bit 7 set too and are never held).
        if (held == 0 || (uint8_t)(scan & 0x7F) != held) return false;
        held = 0;
        return true;
    }
    if (key_shifts == 0 || !driver || held_shifts(shifts) != key_shifts) return false;
    const uint8_t code = key_code(scan);
    if (code == 0) return false;
    held = scan;
    if (key_pending == 0) key_pending = code;
    return true;
}
