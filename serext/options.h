// The serial extension's command line:
//   SEREXT [port] [/BASE=hhhh] [/IRQ=n] [/NOFIFO] [/?]
// Words in any order and case, options with "/" or "-". Reading them has
// no I/O of its own, so the host tests take it as it is.
#pragma once
#include <stdint.h>

struct SxOptions {
    uint8_t port = 1;       // 1-4; programs reach it with DX = port - 1
    uint16_t base = 0;      // I/O base address; 0: the port's usual one
    uint8_t irq = 0;        // interrupt line; 0: the port's usual one
    bool nofifo = false;    // leave a 16550A's FIFO off
    bool help = false;
};

enum : uint8_t {
    OPT_OK = 0,
    OPT_UNKNOWN,    // a word that is no port number and no option
    OPT_BASE,       // /BASE= not a multiple of 8 from 100h to FFF8h in hex
    OPT_IRQ,        // /IRQ= not 3 to 7 or 9 to 15
};

// Reads every word into `o`; stops at the first word it cannot take and
// returns why (OPT_*), with `bad` pointing at that word.
uint8_t sx_options(int argc, char** argv, SxOptions& o, const char*& bad);
