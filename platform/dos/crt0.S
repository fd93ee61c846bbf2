// Entry of every .COM: DOS jumps to offset 100h with CS = DS = ES = SS = the
// program segment. Only this jump has to stand at the front, where the
// resident part begins; the start-up itself (crt1.S) lies with the
// transient part and goes back to DOS with it.
    .code16
    .section .text.crt0, "ax"
    .globl _start
_start:
    jmp start_program

    // No executable stack wanted (the link discards the note; ld asks for it).
    .section .note.GNU-stack, "", @progbits
