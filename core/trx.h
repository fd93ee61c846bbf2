// Transceiver command texts of the tracking loop.
#pragma once
#include <stdint.h>

// Frequency command ("FA00"/"FB00", digits, ";") for vfo[band] into cmdbuf
// (at least 15 bytes), zero-terminated.
void conv_freq(char* cmdbuf, uint32_t hz, int16_t band);
// Band-and-mode block, then the frequency command, to the port of com.
void update(uint16_t band, uint16_t use_base);
