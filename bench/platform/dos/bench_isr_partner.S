// Entries of the partner: INT 63h, which carries the signature block, and
// the timer tick hook.
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl bench_isr63
bench_isr63:
    .byte 0xEB, 2f - 1f          // short jump over the block
1:  .byte 0x90
    .fill 7, 1, 0
    .ascii "Quandrel+Pellumar"   // offset 10
    .byte 0
2:  iret

    .globl bench_isr1C
bench_isr1C:
    cmpb $0, %cs:partner_busy
    jne 1f
    movb $1, %cs:partner_busy
    ISR_ON_OWN_STACK bench_partner_tick, partner_stack_top, partner_save
    movb $0, %cs:partner_busy
1:  ljmp *%cs:bench1C_chain

    .data
    .balign 4
    .globl bench1C_chain
bench1C_chain:
    .long 0
partner_save:
    .long 0
    .word 0
partner_busy:
    .byte 0

    .bss
    .balign 16
partner_stack:
    .space 1024
partner_stack_top:

    .section .note.GNU-stack, "", @progbits
