// The pass-cost hook on INT 08h, the foreground loop it counts against, and
// a timed INT 64h call (bench/platform/bench_cost.h). The hook stands in front of
// the BIOS timer handler: it reads the cycle counter, calls the previous
// handler as an interrupt (the BIOS, its INT 1Ch and everything hooked
// there), and reads the counter again once that has returned. Between the
// two readings lie only the store of the first, the pushf and the far call
// of its own. The driver's fields are read outside that window. A second
// hook in front of INT 14h counts the cycles of the serial extension's
// calls inside the window apart; its own few instructions per call count
// with the extension.
    .code16
    .text

// The two watched words of the driver into the record at EBX, at offsets
// a and b (nothing while cost_seg is 0). Uses AX, SI and FS.
.macro WATCH a, b
    movw %cs:cost_seg, %ax
    testw %ax, %ax
    jz 9f
    movw %ax, %fs
    movw %cs:cost_off_a, %si
    movw %fs:(%si), %ax
    movw %ax, %cs:\a(%ebx)
    movw %cs:cost_off_b, %si
    movw %fs:(%si), %ax
    movw %ax, %cs:\b(%ebx)
9:
.endm

    .globl bench_cost_isr8
bench_cost_isr8:
    pushl %ebx
    movzwl %cs:cost_n, %ebx
    cmpw %cs:cost_max, %bx
    jb 1f
    popl %ebx
    ljmp *%cs:cost_chain
1:  pushl %eax
    pushl %edx
    pushl %esi
    pushw %fs
    shll $5, %ebx
    addl $cost_rec, %ebx
    movl $0, %cs:cost_serial
    // The foreground loop's count for the tick that ends here; it counts
    // the next one from 0.
    cmpb $0, %cs:cost_looping
    je 2f
    movl %ecx, %cs:4(%ebx)
    xorl %ecx, %ecx
2:  WATCH 12, 16
    rdtsc
    movl %eax, %cs:(%ebx)
    pushfw
    lcallw *%cs:cost_chain
    rdtsc
    subl %cs:(%ebx), %eax
    movl %eax, %cs:(%ebx)
    movl %cs:cost_serial, %eax
    movl %eax, %cs:8(%ebx)
    WATCH 14, 18
    incw %cs:cost_n
    movw %cs:cost_n, %ax
    cmpw %cs:cost_max, %ax
    jb 5f
    movb $1, %cs:cost_done
5:  popw %fs
    popl %esi
    popl %edx
    popl %eax
    popl %ebx
    iret

// INT 14h: the previous handler's cycles into cost_serial. The caller gets
// its own flags back, as from the handler it called (the driver ignores
// the flags of INT 14h).
    .globl bench_cost_isr14
bench_cost_isr14:
    pushl %eax
    pushl %edx
    rdtsc
    movl %eax, %cs:cost_t14
    popl %edx
    popl %eax
    pushfw
    lcallw *%cs:cost_chain14
    pushl %eax
    pushl %edx
    rdtsc
    subl %cs:cost_t14, %eax
    addl %eax, %cs:cost_serial
    popl %edx
    popl %eax
    iret

// void cost_loop(): counts in ECX, which the hook takes and clears at
// every tick, until the hook has made its last record.
    .globl cost_loop
cost_loop:
    pushl %ecx
    xorl %ecx, %ecx
    movb $1, cost_looping
1:  incl %ecx
    cmpb $0, cost_done
    je 1b
    movb $0, cost_looping
    popl %ecx
    retl

// uint32_t cost_int64(ax, dx_si, issue), stack arguments. Both variants
// run the same instructions between the readings but for the INT 64h,
// which the second replaces by a nop: their difference is the handler and
// its IRET.
    .globl cost_int64
cost_int64:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %es
    pushw %ds
    movl 8(%ebp), %ebx
    movl 12(%ebp), %ecx
    movw %cx, %si
    cli
    cmpl $0, 16(%ebp)
    je 2f
    rdtsc
    movl %eax, %cs:cost_t0
    movw %bx, %ax
    movw %cx, %dx
    int $0x64
    jmp 3f
2:  rdtsc
    movl %eax, %cs:cost_t0
    movw %bx, %ax
    movw %cx, %dx
    nop
    jmp 3f
3:  rdtsc
    sti
    popw %ds
    popw %es
    subl %cs:cost_t0, %eax
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    cld
    retl

    .data
    .balign 4
    .globl cost_chain, cost_chain14, cost_seg, cost_off_a, cost_off_b, cost_n, cost_max, cost_done
cost_chain:
    .long 0
cost_chain14:
    .long 0
cost_t0:
    .long 0
cost_t14:
    .long 0
cost_serial:
    .long 0
cost_seg:
    .word 0
cost_off_a:
    .word 0
cost_off_b:
    .word 0
cost_n:
    .word 0
cost_max:
    .word 0
cost_done:
    .byte 0
cost_looping:
    .byte 0

    .bss
    .balign 16
    .globl cost_rec
cost_rec:
    .space 32 * 1024

    .section .note.GNU-stack, "", @progbits
