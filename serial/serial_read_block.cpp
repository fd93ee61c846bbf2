// The block read through the inline INT 14h call, as the block write makes
// it, for a program whose resident work reads its line (the predictor's
// rotor output): the register-block call of serial_read.cpp would keep the
// register-block INT 14h resident with it. The extension's block read takes
// nothing but AX, CX, DX and ES:DI, and answers in CX.
#include "serial/serial.h"
#include "serial/serial_call.h"

uint16_t comread(int16_t port, void* inbuf, uint16_t maxbytes)
{
    return int14_block(hilo(FN_READ_BLOCK, 0), maxbytes, (uint16_t)(port - 1), inbuf);
}
