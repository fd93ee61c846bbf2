// The service interrupt INT 64h. It only stores what it is given and
// returns; it runs on its caller's stack (often the partner driver's, inside
// that driver's own timer hook), so it makes no pushes beyond its own few
// and calls no compiled code. Everything is addressed through CS, the
// driver's one segment, so DS stays the caller's.
//
// The entry point carries the signature block that a later start of the
// program looks for: a short jump over it, the identification at offset 10,
// the release text at 18, and the four words in which function 03h keeps
// the caller's CX, SI, DI and ES.
#include "platform/dos/state_layout.h"

    .code16
    .section .text.isr64, "ax"
    .globl isr64
isr64:
    .byte 0xEB, isr64_body - isr64 - 2   // jmp short isr64_body
    .byte 0x90
    .fill 7, 1, 0
    .ascii "Sintrova"
    .ascii "Release 1.2.1, Ferbuary 1992"
    .byte 0
save_cx: .word 0
save_si: .word 0
save_di: .word 0
save_es: .word 0
isr64_body:
    sti
    movw $1, %cs:st + ST_ISTSRFLAG
    cmpb $0x03, %ah
    je range_rate
    cmpb $0x19, %ah
    je base_text
    cmpb $0x21, %ah
    je query
    movb %ah, %cs:st + ST_UPD_COMMAND
    iret

// 03h: the 8 bytes at DS:DX into rr_in, rr_flag raised while they move, so
// a computation that starts meanwhile keeps the range rate it had.
range_rate:
    movw %cx, %cs:save_cx
    movw %si, %cs:save_si
    movw %di, %cs:save_di
    movw %es, %cs:save_es
    movb $1, %cs:st + ST_RR_FLAG
    pushw %cs
    popw %es
    movw $st + ST_RR_IN, %di
    movw %dx, %si
    movw $4, %cx
    cld
    rep movsw
    movb $0, %cs:st + ST_RR_FLAG
    movw %cs:save_es, %es
    movw %cs:save_di, %di
    movw %cs:save_si, %si
    movw %cs:save_cx, %cx
    iret

// 19h: AL bytes of text at DS:SI into bf_str, but never more than bf_str
// holds, so a caller's count cannot overrun the driver state; bf_len keeps
// the count, so a work pass reads no byte of an older, longer text. AL = 0
// copies nothing and keeps the count: the previous text is posted again.
// The text is complete before the command code that makes a work pass
// read it.
base_text:
    pushw %cs
    popw %es
    movw $st + ST_BF_STR, %di
    xorw %cx, %cx
    movb %al, %cl
    jcxz 2f
    cmpw $ST_BF_STR_SIZE, %cx
    jbe 1f
    movw $ST_BF_STR_SIZE, %cx
1:  movb %cl, %cs:st + ST_BF_LEN
    cld
    rep movsb
2:  movb $0x19, %cs:st + ST_UPD_COMMAND
    iret

// 21h: the segment of this copy, AX = 0 to say it answered.
query:
    movw %cs, %bx
    xorw %ax, %ax
    iret

    // The handler's layout is fixed: first instruction at offset 55.
    .if isr64_body - isr64 - 55
    .error "isr64: signature block is not 55 bytes"
    .endif

    // No executable stack wanted (the link discards the note; ld asks for it).
    .section .note.GNU-stack, "", @progbits
