// The service interrupt INT 64h. It only stores what it is given and
// returns; it runs on its caller's stack (often the partner driver's, inside
// that driver's own timer hook), so it makes no pushes beyond its own few
// and calls no compiled code. Everything is addressed through CS, the
// driver's one segment, so DS stays the caller's.
//
// The entry point carries the signature block that a later start of the
// program looks for: a short jump over it, the identification at offset 10,
// the release text at 18, and four save words (kept for the layout; the
// handler saves on its caller's stack).
#include "resident/platform/dos/state_layout.h"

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

// 03h: the 8 bytes at DS:DX into rr_in, rr_flag raised while they move.
// The copy runs with interrupts disabled, so no other delivery (the
// partner's timer hook calls in here while a foreground caller may be in
// the middle of its own call) and no work pass can come between its bytes.
// It keeps what it uses on the caller's own stack, never in a shared place,
// so a nested call cannot hand back another caller's registers; the four
// save words of the block stay where they are, unused. Byte moves never
// straddle the end of the caller's segment (a word at offset FFFFh faults
// on a 286 or later): the offset wraps to 0000h as the caller's own byte
// accesses would.
range_rate:
    cli
    pushw %ax
    pushw %bx
    pushw %si
    movb $1, %cs:st + ST_RR_FLAG
    movw %dx, %si
    xorw %bx, %bx
1:  movb (%si), %al
    movb %al, %cs:st + ST_RR_IN(%bx)
    incw %si
    incw %bx
    cmpw $8, %bx
    jb 1b
    // The tick of the delivery, for fast tracking's slope: a tick cannot
    // come between the two words either.
    movw %cs:st + ST_TCOUNT, %ax
    movw %ax, %cs:st + ST_RR_TICK
    movw %cs:st + ST_TCOUNT + 2, %ax
    movw %ax, %cs:st + ST_RR_TICK + 2
    movb $0, %cs:st + ST_RR_FLAG
    popw %si
    popw %bx
    popw %ax
    iret

// 19h: AL bytes of text at DS:SI into bf_str, but never more than bf_str
// holds, so a caller's count cannot overrun the driver state; bf_len keeps
// the count, so a work pass reads no byte of an older, longer text. AL = 0
// copies nothing and keeps the count: the previous text is posted again.
// The text is complete before the command code that makes a work pass
// read it, and with interrupts off no pass (one that takes an earlier
// text still pending) sees a count and text half replaced.
base_text:
    cli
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
