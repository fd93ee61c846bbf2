// KEYCOST's meter in front of the keyboard interrupt (bench_keys.h): the
// scan code the controller holds, and the cycles from the entry to the
// return of the previous handler (the BIOS, the keyboard intercept it calls
// and everything hooked there), read with the processor's cycle counter.
// Between the two readings lie only the pushf and the far call of its own.
    .code16
    .text
    .globl bench_keycost_isr9
bench_keycost_isr9:
    pushl %eax
    pushl %edx
    pushl %ebx
    movzwl %cs:keycost_n, %ebx
    cmpw $128, %bx
    jb 1f
    popl %ebx
    popl %edx
    popl %eax
    ljmp *%cs:keycost_chain
1:  inb $0x60, %al
    movb %al, %cs:keycost_scan(%bx)
    shll $2, %ebx
    rdtsc
    movl %eax, %cs:keycost_cycles(%ebx)
    pushfw
    lcallw *%cs:keycost_chain
    rdtsc
    subl %cs:keycost_cycles(%ebx), %eax
    movl %eax, %cs:keycost_cycles(%ebx)
    incw %cs:keycost_n
    popl %ebx
    popl %edx
    popl %eax
    iret

    .data
    .balign 4
    .globl keycost_chain, keycost_n, keycost_scan, keycost_cycles
keycost_chain:
    .long 0
keycost_cycles:
    .fill 128, 4, 0
keycost_scan:
    .fill 128, 1, 0
keycost_n:
    .word 0

    .section .note.GNU-stack, "", @progbits
