// SPY64's INT 64h entry (bench/platform/bench_keys.h).
    .code16
    .text
    .globl bench_isr_spy64
bench_isr_spy64:
    .byte 0xEB, 2f - 1f          // short jump over the block
1:  .byte 0x90
    .fill 7, 1, 0
    .ascii "Sintrova"            // offset 10
2:  cmpb $0x03, %ah
    je 4f
    cmpb $0x21, %ah
    je 4f
    pushw %bx
    movw %cs:spy_count, %bx
    cmpw $64, %bx
    jae 3f
    movb %ah, %cs:spy_log(%bx)
    incw %cs:spy_count
3:  popw %bx
4:  cmpw $0, %cs:spy_chain + 2
    je 5f
    ljmp *%cs:spy_chain
5:  iret

    .data
    .balign 4
    .globl spy_chain, spy_count, spy_log
spy_chain:
    .long 0
spy_count:
    .word 0
spy_log:
    .fill 64, 1, 0

    .section .note.GNU-stack, "", @progbits
