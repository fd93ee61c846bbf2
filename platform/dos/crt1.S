// The start-up behind crt0's jump: clear the transient .bss (the resident
// .bss lies inside the file and is already zero) and hand over to the C++
// start-up on the stack DOS gave the program, at the top of its memory. The
// stack reserve that the layout fixes above the resident part is the
// driver's; the installer never touches it. Too little memory above the
// image for a stack of its own, and the program ends at once (status 1).
    .code16
    .text
    .globl start_program
start_program:
    cld
    cmpw $__image_end + 2048, %sp
    jae 1f
    movw $0x4C01, %ax
    int $0x21
1:  movw $__tbss_start, %di
    movw $__tbss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movzwl %sp, %esp
    calll dos_start
2:  jmp 2b

    // No executable stack wanted (the link discards the note; ld asks for it).
    .section .note.GNU-stack, "", @progbits
