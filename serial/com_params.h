// The serial settings record: port and line of the transceiver's link. The
// driver state holds the one instance; the serial layer reads it.
#pragma once
#include <stdint.h>

struct com_params {
    uint8_t port;      // counted from 1
    int32_t speed;     // bit/s
    char parity;       // 'N' none; 'E'/'e' even, 'O'/'o' odd
    uint8_t databits;
    uint8_t stopbits;
} __attribute__((packed));
