// Entries of the serial extension: INT 14h and the UART's interrupt line.
    .code16
#include "bench_stub.inc"
    .text

    .globl bench_isr14
bench_isr14:
    cmpb $0xF0, %ah
    je 1f
    cmpw %cs:bench14_dx, %dx
    je 1f
    ljmp *%cs:bench14_chain
1:  ISR_ON_OWN_STACK bench_serial_call, serial_stack_top, serial_save
    iret

    .globl bench_isr_uart
bench_isr_uart:
    ISR_ON_OWN_STACK bench_serial_irq, serial_stack_top, serial_save
    iret

    .data
    .balign 4
    .globl bench14_chain, bench14_dx
bench14_chain:
    .long 0
bench14_dx:
    .word 0xFFFF
    .balign 4
serial_save:
    .long 0
    .word 0

    .bss
    .balign 16
serial_stack:
    .space 1024
serial_stack_top:

    .section .note.GNU-stack, "", @progbits
