// The block read, in a file of its own: transient in the driver (only the
// link start-up reads), resident where a program's work reads its line
// (the predictor's rotor output).
#include "serial/serial.h"
#include "serial/serial_call.h"

uint16_t comread(int16_t port, void* inbuf, uint16_t maxbytes)
{
    static Regs r;
    r.cx = maxbytes;
    point_at(r, inbuf);
    serial_call(r, FN_READ_BLOCK, 0, port);
    return r.cx;
}
