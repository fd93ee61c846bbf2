// PELLUMAR's interrupt entries. The timer hook's share before the
// end-of-interrupt is the delivery of a value prepared earlier; the
// model runs after the previous handler has returned (the BIOS sends the
// end-of-interrupt after INT 1Ch), with interrupts enabled.
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl pm_isr63
pm_isr63:
    .byte 0xEB, 2f - 1f          // short jump over the block
1:  .byte 0x90
    .fill 7, 1, 0
    .ascii "Quandrel+Pellumar"   // offset 10
    .ascii "PELLUMAR"            // offset 27: this program's own mark
    .byte 0
2:  iret

    .globl pm_isr08
pm_isr08:
    pushl %eax
    pushl %ebx
    pushl %ecx
    pushl %edx
    pushl %edi
    pushw %ds
    pushw %es
    movzwl %cs:pm_live, %ebx     // the table (0: nothing to deliver)
    testw %bx, %bx
    jz 8f
    cmpb $0, %cs:pm_date_new     // the table is of the old date
    jne 8f
    xorw %ax, %ax
    movw %ax, %ds
    // The driver's handler: nonzero vector, "Sintrova" at offset 10.
    lesw 0x64*4, %di
    movw %es, %ax
    orw %di, %ax
    jz 8f
    cmpl $0x746E6953, %es:10(%di)
    jne 8f
    cmpl $0x61766F72, %es:14(%di)
    jne 8f
    // The value of the count as it stands on entry: the moment the tick
    // begins, the time the driver gives a delivery (it notes its own tick
    // count before it counts this tick, and extrapolates from there).
    movl 0x46C, %eax
    movl %eax, %ecx
    subl %cs:(%bx), %ecx
    cmpl %cs:4(%bx), %ecx
    jae 8f
    cmpl $1, %cs:pm_period
    je 3f
    xorl %edx, %edx
    divl %cs:pm_period
    testl %edx, %edx
    jnz 8f
3:  leal 8(%ebx,%ecx,8), %edx
    pushw %cs
    popw %ds
    movw $0x0300, %ax
    int $0x64
8:  popw %es
    popw %ds
    popl %edi
    popl %edx
    popl %ecx
    popl %ebx
    popl %eax
    pushfw
    lcallw *%cs:pm_chain08
    // After the end-of-interrupt.
    cmpb $0, %cs:pm_busy
    jne 9f
    pushl %eax
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movl 0x46C, %eax
    popw %ds
    pushl %eax
    subl %cs:pm_seen, %eax
    movl %eax, %cs:pm_adv
    popl %eax
    movl %eax, %cs:pm_seen
    cmpl $1, %cs:pm_adv
    jne 5f
    cmpb $0, %cs:pm_date_new
    jne 5f
    subl %cs:pm_wake, %eax
    js 6f
5:  movb $1, %cs:pm_busy
    ISR_ON_OWN_STACK pm_after_eoi, pm_stack_top, pm_save
    movb $0, %cs:pm_busy
6:  popl %eax
9:  iret

    .globl pm_isr21
pm_isr21:
    cmpb $0x2B, %ah
    je 1f
    ljmp *%cs:pm_chain21
1:  pushfw
    lcallw *%cs:pm_chain21
    testb %al, %al
    jnz 2f
    movw %cx, %cs:pm_date_year
    movb %dh, %cs:pm_date_month
    movb %dl, %cs:pm_date_day
    movb $1, %cs:pm_date_new
2:  iret

    .data
    .balign 4
    .globl pm_chain08, pm_chain21
pm_chain08:
    .long 0
pm_chain21:
    .long 0
pm_save:
    .long 0
    .word 0
pm_busy:
    .byte 0

    // The model's deepest call chain is under 400 bytes (the compiler's
    // stack-usage report); a tick that arrives meanwhile adds the BIOS's
    // and the driver's few words.
    .bss
    .balign 16
pm_stack:
    .space 1024
pm_stack_top:

    .section .note.GNU-stack, "", @progbits
