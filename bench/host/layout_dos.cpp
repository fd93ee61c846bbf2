// Compiled with the DOS flags, never linked: the layout of the driver state
// as the DOS build sees it, told through symbol sizes so that the host can
// read it with `readelf -s` without running anything. For each field,
// lay_off_<name> is (offset + 1) bytes long and lay_len_<name> (size + 1);
// lay_sizeof is sizeof(drvstate) + 1. (+1 because a zero-sized array is not
// a symbol of its own.)
#include <stddef.h>
#include "core/state.h"
#include "bench/host/layout_fields.h"

#define LAYOUT_SYMBOLS(name, member) \
    extern "C" char lay_off_##name[offsetof(drvstate, member) + 1]; \
    char lay_off_##name[offsetof(drvstate, member) + 1]; \
    extern "C" char lay_len_##name[sizeof(((drvstate*)0)->member) + 1]; \
    char lay_len_##name[sizeof(((drvstate*)0)->member) + 1];
DRVSTATE_FIELDS(LAYOUT_SYMBOLS)

extern "C" char lay_sizeof[sizeof(drvstate) + 1];
char lay_sizeof[sizeof(drvstate) + 1];
