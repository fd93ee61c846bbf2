// Entry of every .COM: DOS jumps to offset 100h with CS = DS = ES = SS = the
// program segment. Clear the transient .bss (the resident .bss lies inside
// the file and is already zero), set the stack to its fixed place above the
// reserves, and hand over to the C++ start-up.
    .code16
    .section .text.crt0, "ax"
    .globl _start
_start:
    cld
    movw $__tbss_start, %di
    movw $__tbss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movl $__stack_top, %esp
    calll dos_start
1:  jmp 1b

    // No executable stack wanted (the link discards the note; ld asks for it).
    .section .note.GNU-stack, "", @progbits
