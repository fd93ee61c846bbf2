// DOS, the serial BIOS with the whole register block and the service
// interrupt of a resident copy (intcall.inc): for a program's foreground
// work. The work pass makes its one serial call inline (services.cpp).
    .code16
#include "intcall.inc"
    .text

    INTCALL int14_call, 0x14
    INTCALL int21_call, 0x21
    INTCALL int64_call, 0x64

    .data
    .balign 4
intcall_block:
    .long 0

    .section .note.GNU-stack, "", @progbits
