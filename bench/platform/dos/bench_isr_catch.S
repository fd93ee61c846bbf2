// Entry of the tests' service-interrupt catcher (INT 64h). It carries the
// driver's signature at offset 10, as the driver's entry does, so that a
// predictor that delivers only to the driver delivers to it.
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl bench_isr_catch64
bench_isr_catch64:
    .byte 0xEB, 2f - 1f          // short jump over the block
1:  .byte 0x90
    .fill 7, 1, 0
    .ascii "Sintrova"            // offset 10
2:  ISR_ON_OWN_STACK bench_catch_call, catch_stack_top, catch_save
    iret

    .data
    .balign 4
catch_save:
    .long 0
    .word 0

    .bss
    .balign 16
catch_stack:
    .space 512
catch_stack_top:

    .section .note.GNU-stack, "", @progbits
