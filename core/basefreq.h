// The base frequencies the driver takes, wherever one enters: the
// installation and configuring options and the service interrupt's text.
#pragma once
#include <stdint.h>

// Frequencies within this distance of 0 or of 2^32 are refused: the raw
// shift and the estimator's increment are each 16-bit, so the shift applied
// to a base frequency lies within +-65536 Hz.
enum : uint32_t { SHIFT_ROOM = 65536u };

// True when `hz` may become a band's base frequency: it is not 0 (a text
// that is no number reads as 0), and neither the corrected frequency (hz
// plus or minus the shift) nor the frequency sent (that less the band's
// IF offset) can wrap past 0 or 2^32. `if_hz` and `if_offset` are the
// band's IF and IF offset (both 0 for a band without an IF, and at
// installation, where the IF offset is not yet worked out).
bool base_ok(uint32_t hz, int32_t if_hz, int32_t if_offset);
