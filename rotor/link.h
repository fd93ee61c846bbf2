// The rotor's line: one turn of the rotor work, for the predictor's work
// after the timer's end-of-interrupt. Everything it does returns at once
// and is bounded: it reads what the rotor answered (at most RX_BYTES a
// turn), sends the rest of a text the serial extension had no room for,
// then the follower's owed text, and now and then the position query. It
// never waits for the rotor: a rotor that does not answer, a cable pulled
// or a full transmit ring only delay the rotor's texts.
#pragma once
#include <stdint.h>
#include "rotor/codec.h"
#include "rotor/follow.h"

struct rot_link {
    int16_t port;               // counted from 1
    uint16_t query_every;       // turns between position queries while nothing else is owed; 0 never
    uint16_t since_query;
    uint16_t rest_len;          // bytes of a text the extension did not take yet
    char rest[ROT_TEXT_MAX];
    rot_lines rx;
    uint8_t seen;               // 1 once the rotor answered a query
    int16_t seen_az, seen_el;   // its last answer, rotor tenths
    uint16_t answers, bad_lines;
};

enum : uint16_t { ROT_RX_BYTES = 32 };

void rot_link_start(rot_link* l, int16_t port, uint16_t query_every);
// One turn at time `now` with the satellite at az/el (sky, tenths); f may
// be null between passes (only the queries and the answers then).
void rot_link_work(rot_link* l, rot_follow* f, const rot_config* c, int32_t now, int16_t az, int16_t el);
