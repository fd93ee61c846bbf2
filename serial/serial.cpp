// The INT 14h layer: one operation per serial-BIOS service (00h-03h are the
// standard BIOS, 04h-0Bh the extension's). Each operation owns its register
// block; whatever it does not set keeps what its previous call left there,
// which the service ignores. The blocks are static: the layer is never
// entered twice at once (foreground start-up, then the work pass only).
#include "serial/serial.h"
#include "platform/farmem.h"
#include "platform/services.h"

enum : uint8_t {
    FN_INIT = 0x00,
    FN_WRITE_CH = 0x01,
    FN_READ_CH = 0x02,
    FN_STATUS = 0x03,
    FN_PRESENT = 0x04,
    FN_DROP_RTS = 0x05,
    FN_RAISE_RTS = 0x06,
    FN_BREAK = 0x07,
    FN_DATA_READY = 0x08,
    FN_OPTION = 0x09,
    FN_WRITE_BLOCK = 0x0A,
    FN_READ_BLOCK = 0x0B,
};

static const uint16_t PRESENT_ANSWER = 0xAA55;

// Function code and AL, port - 1 (no range test: port 0 gives FFFFh), call.
static void call(Regs& r, uint8_t fn, uint8_t al, int16_t port)
{
    r.ax = hilo(fn, al);
    r.dx = (uint16_t)(port - 1);
    int14(r);
}

// ES:DI for a block transfer: the buffer lies in our own segment.
static void point_at(Regs& r, const void* buf)
{
    FarAddr a = far_of(my_segment(), buf);
    r.es = a.seg;
    r.di = a.off;
}

int16_t ckMBBIOS(int16_t port)
{
    static Regs r;
    call(r, FN_PRESENT, 0, port);
    return r.ax == PRESENT_ANSWER ? 0 : 1;
}

uint8_t optMBBIOS(int16_t port, uint8_t option)
{
    static Regs r;
    call(r, FN_OPTION, option, port);
    return lo(r.ax);
}

// Speeds of the standard line parameter byte, bits 7-5 = index.
static const int32_t speeds[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};

uint8_t comparams(const com_params* settings)
{
    static Regs r;
    r.dx = (uint16_t)(settings->port - 1);
    // An unlisted speed leaves AX as the previous call left it; at load
    // (and so at the one call the installer makes) that is zero, which is
    // the code of 110 bit/s.
    for (uint16_t i = 0; i < 8; ++i) {
        if (settings->speed == speeds[i]) {
            r.ax = (uint16_t)(i << 5);
            break;
        }
    }
    uint16_t bits = 0;
    char p = settings->parity;
    if (p == 'E' || p == 'e') bits |= 0x18;
    else if (p == 'O' || p == 'o') bits |= 0x08;
    if (settings->stopbits == 2) bits |= 0x04;
    if (settings->databits == 7) bits |= 0x02;
    else if (settings->databits == 8) bits |= 0x03;
    r.ax |= bits;
    int14(r);
    return lo(r.ax);
}

uint16_t comwrite(int16_t port, const void* outbuf, uint16_t nbytes)
{
    static Regs r;
    r.cx = nbytes;
    point_at(r, outbuf);
    call(r, FN_WRITE_BLOCK, 0, port);
    return r.cx;
}

uint16_t comread(int16_t port, void* inbuf, uint16_t maxbytes)
{
    static Regs r;
    r.cx = maxbytes;
    point_at(r, inbuf);
    call(r, FN_READ_BLOCK, 0, port);
    return r.cx;
}

uint8_t comwritech(int16_t port, uint8_t outch)
{
    static Regs r;
    call(r, FN_WRITE_CH, outch, port);
    return lo(r.ax);
}

uint8_t comreadch(int16_t port, uint8_t* chptr)
{
    static Regs r;
    call(r, FN_READ_CH, 0, port);
    *chptr = lo(r.ax);
    return hi(r.ax);
}

uint8_t comstatus(int16_t port)
{
    static Regs r;
    call(r, FN_STATUS, 0, port);
    return lo(r.ax);
}

void dropRTS(int16_t port)
{
    static Regs r;
    call(r, FN_DROP_RTS, 0, port);
}

void raiseRTS(int16_t port)
{
    static Regs r;
    call(r, FN_RAISE_RTS, 0, port);
}

void sendbrk(int16_t port)
{
    static Regs r;
    call(r, FN_BREAK, 0, port);
}

uint8_t dataready(int16_t port, uint8_t* chptr)
{
    static Regs r;
    call(r, FN_DATA_READY, 0, port);
    *chptr = lo(r.ax);
    return (uint8_t)(hi(r.ax) & 1);
}
