// Which chip of the 8250 family answers at a port's address, if any.
#pragma once
#include <stdint.h>
#include "serext/platform/uart.h"

// KIND_* of serext.h. Leaves the FIFO off and the modem control register
// as it found it; changes nothing else the port keeps.
uint8_t uart_detect(const UartPort& p);
