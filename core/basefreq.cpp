#include "core/basefreq.h"

bool base_ok(uint32_t hz, uint32_t if_hz, int32_t if_offset)
{
    if (!clear_of_ends(hz)) return false;
    // Without an IF (and so without an IF offset) hz itself is sent.
    if (!(if_hz | (uint32_t)if_offset)) return true;
    // The IF offset is the base frequency at installation less the IF,
    // kept modulo 2^32 (a band at 2.4 GHz with an IF of 144 MHz does not
    // fit the signed field). The IF offset plus the IF gives that base
    // frequency back, and with it the true frequency the transceiver is
    // sent for hz: the IF plus the distance from that base. The IF is a
    // frequency, unsigned: one of 2^31 Hz or more is no negative number.
    uint32_t sent;
    return whole_sum(hz, if_hz, (uint32_t)if_offset + if_hz, &sent) && clear_of_ends(sent);
}
