// The serial extension's resident part: the port it serves, what it found
// there, and its ring buffers.
#pragma once
#include <stdint.h>
#include "platform/tsr.h"
#include "serext/platform/uart.h"

enum : uint16_t { SX_RING = 1024 };

struct SxRing {
    uint16_t head;   // next byte written
    uint16_t tail;   // next byte read
    uint8_t buf[SX_RING];
};

// The chips of the 8250 family as the installer tells them apart.
enum : uint8_t {
    KIND_8250 = 0,     // no scratch register, no FIFO
    KIND_16450 = 1,    // scratch register, no FIFO
    KIND_16550 = 2,    // a FIFO that does not work: not used
    KIND_16550A = 3,   // a working 16-byte FIFO
    KIND_NONE = 0xFF,  // nothing answers at the address
    DESC_FIFO = 0x80,  // in sx_desc: the FIFO is in use
};

// Function numbers of INT 14h that the extension serves for its port.
enum : uint8_t {
    SX_INIT = 0x00, SX_SEND = 0x01, SX_RECEIVE = 0x02, SX_STATUS = 0x03,
    SX_PRESENT = 0x04, SX_DROP_RTS = 0x05, SX_RAISE_RTS = 0x06, SX_BREAK = 0x07,
    SX_PEEK = 0x08, SX_OPTION = 0x09, SX_WRITE = 0x0A, SX_READ = 0x0B,
    SX_TX_ROOM = 0x0C, SX_DESCRIBE = 0x0D,
};
enum : uint16_t { SX_ANSWER = 0xAA55 };

extern UartPort sx_uart;
extern uint8_t sx_fifo;    // bytes the transmitter takes at one THRE interrupt
extern uint8_t sx_desc;    // KIND_* of the UART, with DESC_FIFO when it is used
extern uint16_t sx_irqs;   // UART interrupts served so far

// Line parameters in the standard BIOS layout (speed code in bits 7-5).
void sx_set_line(uint8_t params);

// The interrupt handlers, on the extension's private stack
// (platform/dos/entries.S runs them): INT 14h calls for our port, and the
// UART's interrupt. The entries hand over the frame in EAX, the build's
// register convention for a first argument.
extern "C" void serext_call(IsrFrame* f);
extern "C" void serext_irq(IsrFrame* f);
