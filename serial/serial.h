// The INT 14h layer with the serial-BIOS extensions: one operation per
// service, each with its own static register block.
#pragma once
#include <stdint.h>
#include "serial/com_params.h"
#include "serial/serial_call.h"

int16_t ckMBBIOS(int16_t port);
uint8_t optMBBIOS(int16_t port, uint8_t option);
uint8_t comparams(const com_params* settings);
// The speed, in bit/s, that the line runs at once comparams has set it: the
// configured one when the line parameter byte has a code for it, else 110
// (the code 000 that an unlisted speed gets).
int32_t line_speed(const com_params* settings);
// Bits on the line per character, start bit included, as comparams frames it.
uint16_t line_char_bits(const com_params* settings);
// The block write, without a register block of its own: the work pass
// sends every band update with it, inside the timer interrupt, and the
// service takes nothing but AX, CX, DX and ES:DI (the buffer lies in our
// own segment). Inline, so that a pass makes one call for it, not two.
inline uint16_t comwrite(int16_t port, const void* outbuf, uint16_t nbytes)
{
    return int14_block(hilo(FN_WRITE_BLOCK, 0), nbytes, (uint16_t)(port - 1), outbuf);
}
uint16_t comread(int16_t port, void* inbuf, uint16_t maxbytes);
uint8_t comwritech(int16_t port, uint8_t outch);
uint8_t comreadch(int16_t port, uint8_t* chptr);
uint8_t comstatus(int16_t port);
void dropRTS(int16_t port);
void raiseRTS(int16_t port);
void sendbrk(int16_t port);
uint8_t dataready(int16_t port, uint8_t* chptr);
