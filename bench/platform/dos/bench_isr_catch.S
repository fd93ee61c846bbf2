// Entry of the tests' service-interrupt catcher (INT 64h).
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl bench_isr_catch64
bench_isr_catch64:
    ISR_ON_OWN_STACK bench_catch_call, catch_stack_top, catch_save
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
