// Software interrupts with a whole register block (struct Regs: AX BX CX DX
// BP SI DI DS ES FLAGS, one word each): load every register from the block,
// issue the interrupt, store every register and the flags back.
// C signature: void intNN_call(Regs* r), i386 convention (calll, 4-byte slots).
    .code16
    .text

.macro INTCALL name, vec
    .globl \name
\name:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    movl 8(%ebp), %ebx
    movl %ebx, %cs:intcall_block
    pushw 2(%ebx)            // BX
    pushw 14(%ebx)           // DS
    movw 0(%ebx), %ax
    movw 4(%ebx), %cx
    movw 6(%ebx), %dx
    movw 8(%ebx), %bp
    movw 10(%ebx), %si
    movw 12(%ebx), %di
    movw 16(%ebx), %es
    popw %ds
    popw %bx
    int $\vec
    pushfw
    pushw %ds
    pushw %bx
    pushw %cs
    popw %ds
    movl %cs:intcall_block, %ebx
    movw %ax, 0(%ebx)
    movw %cx, 4(%ebx)
    movw %dx, 6(%ebx)
    movw %bp, 8(%ebx)
    movw %si, 10(%ebx)
    movw %di, 12(%ebx)
    movw %es, 16(%ebx)
    popw 2(%ebx)
    popw 14(%ebx)
    popw 18(%ebx)
    cld
    popw %es
    popw %ds
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
.endm

    INTCALL int14_call, 0x14
    INTCALL int21_call, 0x21
    INTCALL int64_call, 0x64

    .data
    .balign 4
intcall_block:
    .long 0

    .section .note.GNU-stack, "", @progbits
