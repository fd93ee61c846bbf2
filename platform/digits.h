// Decimal digits for the work pass, one division a digit and no more: a
// grouped number field straight into text video memory, and the fixed
// ten-digit text of a frequency. The DOS build's are unrolled assembly
// (the pass that shows and sends a band converts some forty digits, and
// every instruction of it holds other interrupts back); the host's are
// plain loops that the tests hold both to.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"

// The cells the fields are made of, each with its attribute in the high
// byte.
struct FieldCells {
    uint16_t zero;    // the digit 0; digit d is zero + d
    uint16_t fill;    // above a number
    uint16_t sep;     // between the groups
    uint16_t minus;   // the sign of a negative number
};

// One field of a column of them: its number, whether that is a signed
// 32-bit number (else unsigned), and how many bytes on the next field's
// last cell lies (0: this is the last field).
struct FieldRow {
    uint32_t v;
    uint16_t is_signed;
    uint16_t next;
};

// Fields of twelve cells, the first ending with `last`: four digit
// places, a separator, three, a separator, three. A number's digits go
// into the digit places from the last cell on, 0 as one digit; the next
// digit place above them takes the sign of a negative number, if there is
// room, and the rest c->fill; both separators are always c->sep.
extern "C" void far_fields(FarAddr last, const FieldCells* c, const FieldRow* rows);

// Ten ASCII digits of v at out[0..9], leading zeros included.
extern "C" void dec10(char* out, uint32_t v);
