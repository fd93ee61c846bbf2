// Entry of the bench's receiving program (RXCOUNT): the UART's interrupt.
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl bench_isr_rx
bench_isr_rx:
    ISR_ON_OWN_STACK bench_rx_irq, rx_stack_top, rx_save
    iret

    .data
    .balign 4
rx_save:
    .long 0
    .word 0

    .bss
    .balign 16
rx_stack:
    .space 512
rx_stack_top:

    .section .note.GNU-stack, "", @progbits
