// The serial operations the link start-up and the foreground use; none of
// them is needed once the driver is resident.
#include "serial/serial.h"
#include "serial/serial_call.h"

static const uint16_t PRESENT_ANSWER = 0xAA55;

int16_t ckMBBIOS(int16_t port)
{
    static Regs r;
    serial_call(r, FN_PRESENT, 0, port);
    return r.ax == PRESENT_ANSWER ? 0 : 1;
}

uint8_t optMBBIOS(int16_t port, uint8_t option)
{
    static Regs r;
    serial_call(r, FN_OPTION, option, port);
    return lo(r.ax);
}

// Speeds of the standard line parameter byte, bits 7-5 = index.
static const int32_t speeds[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};

int32_t line_speed(const com_params* settings)
{
    for (uint16_t i = 0; i < 8; ++i)
        if (settings->speed == speeds[i]) return speeds[i];
    return speeds[0];
}

// The framing of the line parameter byte, as comparams reads the settings.
static bool parity_even(char p) { return p == 'E' || p == 'e'; }
static bool parity_odd(char p) { return p == 'O' || p == 'o'; }

uint16_t line_char_bits(const com_params* settings)
{
    uint16_t data = settings->databits == 7 ? 7 : settings->databits == 8 ? 8 : 5;
    uint16_t parity = parity_even(settings->parity) || parity_odd(settings->parity) ? 1 : 0;
    uint16_t stop = settings->stopbits == 2 ? 2 : 1;
    return (uint16_t)(1 + data + parity + stop);
}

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
    if (parity_even(p)) bits |= 0x18;
    else if (parity_odd(p)) bits |= 0x08;
    if (settings->stopbits == 2) bits |= 0x04;
    if (settings->databits == 7) bits |= 0x02;
    else if (settings->databits == 8) bits |= 0x03;
    r.ax |= bits;
    int14(r);
    return lo(r.ax);
}

uint8_t comwritech(int16_t port, uint8_t outch)
{
    static Regs r;
    serial_call(r, FN_WRITE_CH, outch, port);
    return lo(r.ax);
}

uint8_t comreadch(int16_t port, uint8_t* chptr)
{
    static Regs r;
    serial_call(r, FN_READ_CH, 0, port);
    *chptr = lo(r.ax);
    return hi(r.ax);
}

uint8_t comstatus(int16_t port)
{
    static Regs r;
    serial_call(r, FN_STATUS, 0, port);
    return lo(r.ax);
}

void dropRTS(int16_t port)
{
    static Regs r;
    serial_call(r, FN_DROP_RTS, 0, port);
}

void raiseRTS(int16_t port)
{
    static Regs r;
    serial_call(r, FN_RAISE_RTS, 0, port);
}

void sendbrk(int16_t port)
{
    static Regs r;
    serial_call(r, FN_BREAK, 0, port);
}

uint8_t dataready(int16_t port, uint8_t* chptr)
{
    static Regs r;
    serial_call(r, FN_DATA_READY, 0, port);
    *chptr = lo(r.ax);
    return (uint8_t)(hi(r.ax) & 1);
}
