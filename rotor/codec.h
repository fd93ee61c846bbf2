// The rotor controllers' command texts, built into a caller's buffer with
// no I/O, and their position answers, read strictly.
//
// GS-232 (the B command set): "Waaa eee" and CR points the rotor, whole
// degrees with three digits each (azimuth 000..450, elevation 000..180);
// "S" and CR stops both axes; "C2" and CR asks for the position, answered
// "AZ=aaa  EL=eee" and a line end.
// Easycomm II: "AZa.a ELe.e" and LF points the rotor, degrees with one
// decimal and no padding (the protocol's numbers have no fixed width);
// "SA SE" stops both axes; "AZ EL" asks for the position, answered
// "AZa.a ELe.e" and a line end.
#pragma once
#include <stdint.h>

enum : uint8_t { ROT_GS232 = 0, ROT_EASYCOMM = 1 };

// Longest text any builder writes, line end included.
enum : uint16_t { ROT_TEXT_MAX = 20 };
// Longest answer line kept; a longer one is discarded whole.
enum : uint16_t { ROT_LINE_MAX = 24 };

// Each builder writes its text to out (at least ROT_TEXT_MAX bytes, no
// terminator) and returns its length. Angles in tenths of a degree, rotor
// positions (azimuth 0..4500, elevation 0..1800); GS-232 rounds to whole
// degrees, half a degree up. Values outside are clamped to those ranges.
uint16_t rot_point_text(uint8_t proto, int16_t az, int16_t el, char* out);
uint16_t rot_stop_text(uint8_t proto, char* out);
uint16_t rot_query_text(uint8_t proto, char* out);

// Reads one answer line (without its line end). Returns 1 and sets *az and
// *el (tenths) for a well-formed position answer of the protocol, else 0
// and leaves them.
int rot_parse_position(uint8_t proto, const char* line, uint16_t len, int16_t* az, int16_t* el);

// Gathers received bytes into lines: CR and LF end a line, empty lines are
// skipped, a line longer than ROT_LINE_MAX is dropped up to its end.
struct rot_lines {
    char buf[ROT_LINE_MAX];
    uint8_t len;
    uint8_t over;   // the current line ran over: skip to its end
};
void rot_lines_reset(rot_lines* l);
// Takes one byte; returns the length of a line just completed (its text in
// l->buf until the next call), else 0.
uint16_t rot_lines_put(rot_lines* l, char c);
