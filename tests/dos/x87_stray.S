// A function with an x87 instruction where none belongs: the x87 build
// check must reject an image that contains it.
    .code16
    .text
    .globl stray
    .type stray, @function
stray:
    fldz
    fstp %st(0)
    retl
    .size stray, .-stray

    .section .note.GNU-stack, "", @progbits
