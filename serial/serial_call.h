// What every serial operation shares: the service numbers and loading the
// function, AL and port into an operation's register block.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"
#include "platform/regs.h"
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

// Function code and AL, port - 1 (no range test: port 0 gives FFFFh), call.
inline void serial_call(Regs& r, uint8_t fn, uint8_t al, int16_t port)
{
    r.ax = hilo(fn, al);
    r.dx = (uint16_t)(port - 1);
    int14(r);
}

// ES:DI for a block transfer: the buffer lies in our own segment.
inline void point_at(Regs& r, const void* buf)
{
    FarAddr a = far_of(my_segment(), buf);
    r.es = a.seg;
    r.di = a.off;
}
