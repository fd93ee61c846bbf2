// The base frequencies the driver takes, wherever one enters: the
// installation and configuring options and the service interrupt's text;
// and the IFs, which are frequencies the rig is sent.
#pragma once
#include <stdint.h>

// Frequencies within this distance of 0 or of 2^32 are refused: the raw
// shift and the estimator's increment are each 16-bit, so the shift applied
// to a base frequency lies within +-65536 Hz.
enum : uint32_t { SHIFT_ROOM = 65536u };

// More than SHIFT_ROOM from both ends: 65,537 to 4,294,901,759 Hz.
inline bool clear_of_ends(uint32_t f) { return f - (SHIFT_ROOM + 1u) <= 0xFFFFFFFFu - 2u * SHIFT_ROOM - 1u; }

// x + y - z taken whole, as a frequency the rig is sent is worked out:
// true, with the sum in *sum, when it lies within 0..2^32-1. x + y may
// carry into bit 32, and then only a z above its low part brings the sum
// back below; without a carry nothing may be borrowed.
inline bool whole_sum(uint32_t x, uint32_t y, uint32_t z, uint32_t* sum)
{
    const uint32_t up = x + y;
    *sum = up - z;
    return up < x ? up < z : up >= z;
}

// True when `if_hz` may be a band's IF: 0 (none), or a frequency that may
// be sent, since it is what the rig is sent for the band's base frequency
// at installation. An IF outside that range would make every base
// frequency of the band unsendable there, and the band silent.
inline bool if_ok(uint32_t if_hz) { return !if_hz || clear_of_ends(if_hz); }

// True when `hz` may become a band's base frequency: it is not 0 (a text
// that is no number reads as 0), and neither the corrected frequency (hz
// plus or minus the shift) nor the frequency sent (that less the band's
// IF offset) can wrap past 0 or 2^32. `if_hz` and `if_offset` are the
// band's IF and IF offset (both 0 for a band without an IF, and at
// installation, where the IF offset is not yet worked out).
bool base_ok(uint32_t hz, uint32_t if_hz, int32_t if_offset);
