// Decimal digits for the work pass (platform/digits.h), unrolled: a digit
// is one division, one add and one store, and a field's digit places above
// the number cost a store each. Called with regparm(3) from 16-bit code
// with 32-bit operands: arguments in EAX, EDX, ECX; EBX, ESI, EDI and EBP
// are the caller's, and only their low halves are touched here. The far
// segment goes into FS, which compiled code never relies on.
    .code16
    .section .text.digits, "ax", @progbits

// void far_fields(FarAddr last, const FieldCells* c, const FieldRow* rows)
// EAX = last (offset low, segment high), EDX = c, ECX = rows. Cells back
// from a field's last: 0, -2, -4 digits, -6 separator, -8 -10 -12 digits,
// -14 separator, -16 -18 -20 -22 digits. In the loop: BP the row, DI its
// last cell, CX the digit 0, BX the fill, SI the cell for the next place
// above the number; the separator and the sign on the stack.
.macro DIGIT at, none
    xorl %edx, %edx
    divl %cs:ten
    addw %cx, %dx
    movw %dx, %fs:\at(%di)
    testl %eax, %eax
    jz \none
.endm
// One place above the number: SI into it, and the fill for the next one.
.macro ABOVE at
    movw %si, %fs:\at(%di)
    movw %bx, %si
.endm
    .globl far_fields
far_fields:
    pushw %bx
    pushw %si
    pushw %di
    pushw %bp
    movw %ax, %di
    shrl $16, %eax
    movw %ax, %fs
    movw %cx, %bp
    movw %dx, %si
    movw (%si), %cx
    movw 2(%si), %bx
    pushw 6(%si)
    pushw 4(%si)
1:  movl %ds:(%bp), %eax
    movw %bx, %si
    cmpw $0, %ds:4(%bp)
    je 2f
    testl %eax, %eax
    jns 2f
    negl %eax
    movw 2(%esp), %si
2:  movw (%esp), %dx
    movw %dx, %fs:-6(%di)
    movw %dx, %fs:-14(%di)
    DIGIT 0, 11f
    DIGIT -2, 12f
    DIGIT -4, 13f
    DIGIT -8, 14f
    DIGIT -10, 15f
    DIGIT -12, 16f
    DIGIT -16, 17f
    DIGIT -18, 18f
    DIGIT -20, 19f
    xorl %edx, %edx
    divl %cs:ten
    addw %cx, %dx
    movw %dx, %fs:-22(%di)
    jmp 20f
    // The places above the number: the first takes the lead, the others
    // the fill.
11: ABOVE -2
12: ABOVE -4
13: ABOVE -8
14: ABOVE -10
15: ABOVE -12
16: ABOVE -16
17: ABOVE -18
18: ABOVE -20
19: movw %si, %fs:-22(%di)
20: movw %ds:6(%bp), %dx
    addw $8, %bp
    addw %dx, %di
    testw %dx, %dx
    jnz 1b
    popl %edx
    popw %bp
    popw %di
    popw %si
    popw %bx
    retl

// void dec10(char* out, uint32_t v): EAX = out, EDX = v. The digits from
// the last, one division each, in a row.
    .globl dec10
dec10:
    movl %eax, %ecx
    movl %edx, %eax
    .irp at, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0
    xorl %edx, %edx
    divl %cs:ten
    addb $'0', %dl
    movb %dl, \at(%ecx)
    .endr
    retl

    .balign 4
ten:
    .long 10

    .section .note.GNU-stack, "", @progbits
