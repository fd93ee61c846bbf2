// The operator's hotkeys: a few key combinations, taken from the keyboard
// before any foreground program sees them, each posting one of the
// driver's command codes. Every other key passes on untouched.
//
// Keys arrive as the keyboard interrupt sees them: one scan code (set 1;
// bit 7 set for a release) and the BIOS shift flags of that moment.
#pragma once
#include <stdint.h>

// The BIOS shift flags (0040:0017) that choose a combination.
enum : uint8_t {
    KEY_RSHIFT = 0x01,
    KEY_LSHIFT = 0x02,
    KEY_CTRL = 0x04,
    KEY_ALT = 0x08,
    KEY_SHIFT = KEY_RSHIFT | KEY_LSHIFT,   // either shift key
};

// The shift keys to hold with a hotkey (KEY_CTRL, KEY_ALT, KEY_SHIFT
// together), exactly those and no other; 0 turns the hotkeys off.
extern uint8_t key_shifts;
// The command waiting to be posted, 0 when none. The keyboard side sets it
// only while it is 0; the posting side clears it once posted.
extern volatile uint8_t key_pending;

// The command code a scan code stands for with the shift keys held, 0 for
// none. The table is the same for every combination.
uint8_t key_code(uint8_t scan);

// One scan code: true when it is a hotkey's (its press, a repeat or its
// release), which the foreground must not get. A press or repeat also
// leaves its command in key_pending, unless one is pending already (the
// key is then dropped: one post at a time). `driver` tells whether the
// driver is resident: without it no key is a hotkey.
bool key_take(uint8_t scan, uint8_t shifts, bool driver);

// The value of the keys option ("/keys=..."), any case: "ca" Ctrl+Alt
// (the default), "cs" Ctrl+Shift, "as" Alt+Shift, "off". False, with
// key_shifts unchanged, for anything else.
bool keys_choose(const char* value);
// The key map, for a help text.
void keys_help();
