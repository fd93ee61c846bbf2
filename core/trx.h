// Transceiver command texts of the tracking loop.
#pragma once
#include <stdint.h>

// Frequency command of vfo[band] into cmdbuf (at least 15 bytes),
// zero-terminated: "FA" or "FB", the frequency as eleven zero-padded digits
// (so "FA00"/"FB00" and nine digits for every nine-digit frequency), ";".
// Returns its length, 14; 0, with cmdbuf untouched, when the band has no VFO.
uint16_t conv_freq(char* cmdbuf, uint32_t hz, int16_t band);
// Band-and-mode block, then the frequency command, to the port of com. While
// the rest of an earlier block is still waiting it sends nothing and marks
// the band owed (trx_pending sends it later); no frequency command for a
// frequency that is zero or wrapped.
void update(uint16_t band, uint16_t use_base);
// Sends what the serial extension did not take of the last block; true when
// nothing is left waiting.
bool trx_flush();
// Between updates: the rest of a block, then one owed band update once the
// line has taken the rest; with both bands owed, the one not sent last.
void trx_pending();
// As update(band, 0), but only when the frequency to send differs from the
// one the band was last sent.
void track(uint16_t band);

// Pieces shared with the link start-up (4 bytes each, no terminator). The
// band selection is inline: each part of the program keeps its own copy
// (the link start-up's goes back to DOS with the installer).
inline void band_cmd(char* buf, uint16_t band)      // "DC0;" / "DC1;"
{
    buf[0] = 'D';
    buf[1] = 'C';
    buf[2] = (char)('0' + band);
    buf[3] = ';';
}
uint16_t mode_cmd(char* buf, int16_t mode);         // "MDn;": 4, or 0 if none
