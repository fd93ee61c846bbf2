// Following a planned pass: from the satellite's sky direction at each call
// it decides what the rotor is told, and builds the text. No I/O: the
// caller writes the text when the line has room, and says so; a text that
// did not go out stays owed and is replaced by a newer one, so a slow or
// dead line delays the rotor but never the caller.
#pragma once
#include <stdint.h>
#include "rotor/codec.h"
#include "rotor/plan.h"

enum : uint8_t {
    ROT_WAIT = 0,    // before the pre-positioning time
    ROT_PRE = 1,     // turned to the rise point, waiting for the rise
    ROT_TRACK = 2,   // following
    ROT_PARK = 3,    // the pass is over: turning to the parking position
    ROT_DONE = 4,    // nothing more for this pass
};

struct rot_follow {
    rot_plan plan;
    uint8_t phase;
    int32_t u;                 // unwrapped azimuth, from the plan's az0
    int16_t last_az;           // the sky azimuth u was last brought up to
    int16_t want_az, want_el;  // rotor position of the owed text
    int16_t sent_az, sent_el;  // rotor position last sent
    uint8_t have_sent;
    uint16_t len;              // length of the owed text, 0 when none
    char text[ROT_TEXT_MAX];
};

void rot_follow_start(rot_follow* f, const rot_plan* p);
// At time now (the plan's seconds) with the satellite at az/el (sky,
// tenths): returns the length of the text owed to the rotor (in f->text),
// 0 when nothing is due. A move smaller than the configured smallest move
// is not sent, nor a text equal to the last one sent.
uint16_t rot_follow_step(rot_follow* f, const rot_config* c, int32_t now, int16_t az, int16_t el);
// The owed text went out whole.
void rot_follow_sent(rot_follow* f);
