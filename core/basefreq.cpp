#include "core/basefreq.h"

// More than SHIFT_ROOM from both ends: 65,537 to 4,294,901,759 Hz.
static bool clear_of_ends(uint32_t f)
{
    return f - (SHIFT_ROOM + 1u) <= 0xFFFFFFFFu - 2u * SHIFT_ROOM - 1u;
}

bool base_ok(uint32_t hz, int32_t if_hz, int32_t if_offset)
{
    if (!clear_of_ends(hz)) return false;
    // The IF offset is the base frequency at installation less the IF,
    // kept modulo 2^32 (a band at 2.4 GHz with an IF of 144 MHz does not
    // fit the signed field). The IF offset plus the IF gives that base
    // frequency back, and with it the true frequency the transceiver is
    // sent for hz: the IF plus the distance from that base.
    const uint32_t base0 = (uint32_t)if_offset + (uint32_t)if_hz;
    const int64_t sent = (int64_t)hz - base0 + if_hz;
    return sent >= 0 && sent <= 0xFFFFFFFF && clear_of_ends((uint32_t)sent);
}
