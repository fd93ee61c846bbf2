// The serial extension's resident part: the port it serves, its ring
// buffers and its call log.
#pragma once
#include <stdint.h>
#include "platform/bench_uart.h"

enum : uint16_t { SX_RING = 1024, SX_LOG_MAX = 200 };

struct SxRing {
    uint16_t head;   // next byte written
    uint16_t tail;   // next byte read
    uint8_t buf[SX_RING];
};

struct SxLogRec {
    uint8_t fn, port, al, zero;
};

struct SxLog {
    uint16_t n;
    SxLogRec rec[SX_LOG_MAX];
};

extern UartPort sx_uart;
extern uint8_t sx_fifo;   // bytes the transmitter takes at one THRE interrupt

// Line parameters in the standard BIOS layout (speed code in bits 7-5).
void sx_set_line(uint8_t params);
