// Transient: the option and the help text, read and printed before the
// program goes resident.
#include "predictor/keys.h"
#include "runtime/fmt.h"
#include "runtime/str.h"

// Matches the option's value against a table of lowercase names and stores the chosen shift mask
// in key_shifts. The choice must be made before keys_install runs, since that reads key_shifts to
// decide whether to hook.
static const struct { const char* name; uint8_t shifts; } choices[] = {
    {"ca", KEY_CTRL | KEY_ALT},
    {"cs", KEY_CTRL | KEY_SHIFT},
    {"as", KEY_ALT | KEY_SHIFT},
    {"off", 0},
};

bool keys_choose(const char* value)
{
    for (const auto& c : choices) {
        const char* a = value;
        const char* b = c.name;
        while (*a && to_lower(*a) == *b) ++a, ++b;
        // Both strings must end together: "c" stops with "a" still left in the name and "cab" with
        // "b" left over, so neither passes for "ca".
        if (*a == 0 && *b == 0) {
            key_shifts = c.shifts;
            return true;
        }
    }
    return false;
}

void keys_help()
{
    out_str("Hotkeys, with the shift keys of /keys= held (Ctrl+Alt unless told):\n"
            "  Up, Down          tune up, down by 10 Hz\n"
            "  Right, Left       by 100 Hz\n"
            "  PgUp, PgDn        by 1000 Hz\n"
            "  C                 clear the tuning offsets\n"
            "  B                 show the other band\n"
            "  N                 next bands to update (1, 2, both, neither)\n"
            "  U                 continuous updating on/off\n"
            "  R                 update on request on/off\n"
            "  F                 force an update (on request)\n"
            "  S, H              status display on, off\n");
}
