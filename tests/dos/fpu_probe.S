// The self-check's stand-in for an interrupted program's coprocessor use,
// and a look at the whole coprocessor state without disturbing it.
    .code16
    .text

// void fpu_probe_load(): round up, 53-bit precision, all exceptions
// masked, 1 and pi on the register stack.
    .globl fpu_probe_load
    .type fpu_probe_load, @function
fpu_probe_load:
    fninit
    pushl $0x0A7F
    fldcw (%esp)
    addl $4, %esp
    fld1
    fldpi
    retl
    .size fpu_probe_load, .-fpu_probe_load

// void fpu_probe_dump(uint8_t* area): the 94-byte state image, then the
// same state loaded back.
    .globl fpu_probe_dump
    .type fpu_probe_dump, @function
fpu_probe_dump:
    movl 4(%esp), %eax
    fnsave (%eax)
    fwait
    frstor (%eax)
    fwait
    retl
    .size fpu_probe_dump, .-fpu_probe_dump

    .section .note.GNU-stack, "", @progbits
