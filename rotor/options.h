// The rotor options of the predictor's command line: the rotor's port and
// line (as the driver's /po /sp /pa /da /st, under keys of their own), the
// command set, the rotor's azimuth range, the flip, the smallest move, the
// parking position, the pointing elevation, the pre-positioning time and
// how fast the rotor turns. The rotor output is off unless a port is given.
//
//   /rp=n      rotor port 1..4 (turns the rotor output on)
//   /rb=n      bit/s: 110 150 300 600 1200 2400 4800 9600 (9600)
//   /ry=c      parity N, E or O (N)
//   /rd=n      data bits 7 or 8 (8)
//   /rt=n      stop bits 1 or 2 (1)
//   /rc=gs|ea  GS-232 or Easycomm II (gs)
//   /rr=n      azimuth range 360 or 450 degrees, the overlap from the start (360)
//   /rf        the elevation axis turns to 180 degrees (flip)
//   /rm=d      smallest move worth sending, degrees, one decimal, 0..20 (2)
//   /rk=a,e    park at rotor azimuth a, elevation e after each pass (no parking)
//   /re=d      follow from this elevation, whole degrees 0..45 (0)
//   /rl=s      turn to the rise point s seconds before the rise, 0..900 (90)
//   /rv=d      the rotor turns d degrees a second, one decimal, 0.5..30 (6)
#pragma once
#include <stdint.h>
#include "rotor/plan.h"
#include "serial/com_params.h"

struct rot_settings {
    uint8_t on;           // a rotor port was given
    com_params com;       // the rotor's line
    rot_config cfg;
};

void rot_defaults(rot_settings* s);
// One command-line word: 0 taken, 1 refused (reported "Error in parameter:
// <arg>"), 2 no rotor option (the caller's own, or an unknown one).
int16_t rot_option(rot_settings* s, const char* arg);
// After every word: with the park position checked against the range and
// the flip, and the rotor's port against the transceiver's (trx_port, 0
// when not known). 0 when all is well, else 1 with the message printed.
int16_t rot_options_done(const rot_settings* s, uint8_t trx_port);
