// The serial BIOS, as the work pass calls it (intcall.inc); INT 21h and
// INT 64h, which only a program's foreground work calls, are in
// intcall_setup.S.
    .code16
#include "intcall.inc"
    .text

    INTCALL int14_call, 0x14

    .data
    .balign 4
intcall_block:
    .long 0

    .section .note.GNU-stack, "", @progbits
