// DOS, the serial BIOS with the whole register block and the service
// interrupt of a resident copy (intcall.inc): for a program's foreground
// work. The work pass makes its one serial call inline (services.cpp).
// Each routine has a section of its own, which the link drops when unused.
    .code16
#include "intcall.inc"
#include "platform/part.h"

    TRANSIENT_TEXT(int14_call)
    INTCALL int14_call, 0x14, intcall_block
    TRANSIENT_TEXT(int21_call)
    INTCALL int21_call, 0x21, intcall_block
    TRANSIENT_TEXT(int64_call)
    INTCALL int64_call, 0x64, intcall_block

    TRANSIENT_DATA(intcall_block)
    .balign 4
intcall_block:
    .long 0

    .section .note.GNU-stack, "", @progbits
