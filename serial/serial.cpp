// The INT 14h layer: one operation per serial-BIOS service (00h-03h are the
// standard BIOS, 04h-0Bh the extension's). Each operation of the start-up
// owns its register block; whatever it does not set keeps what its
// previous call left there, which the service ignores. The blocks are static: the layer is never
// entered twice at once (foreground start-up, then the work pass only).
//
// Only the block write stays resident: the work pass sends every command
// with it. The other operations are in serial_setup.cpp.
#include "serial/serial.h"
#include "serial/serial_call.h"

// Without a register block of its own: the work pass sends every band
// update with it, inside the timer interrupt, and the service takes
// nothing but AX, CX, DX and ES:DI (the buffer lies in our own segment).
uint16_t comwrite(int16_t port, const void* outbuf, uint16_t nbytes)
{
    return int14_block(hilo(FN_WRITE_BLOCK, 0), nbytes, (uint16_t)(port - 1), outbuf);
}
