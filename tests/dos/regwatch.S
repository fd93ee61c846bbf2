// reg_watch (tests/dos/regwatch.h): every register but EAX, the upper half
// of ESP and the direction flag hold known values while the program spins
// on the BIOS tick count (issuing INT 28h on every round when asked); what
// an interrupt handler failed to give back shows afterwards. EAX is the
// loop's own.
    .code16
    .text

.macro CHECK32 reg, value, bit
    cmpl $\value, %\reg
    je 1f
    orl $\bit, %cs:watch_mask
1:
.endm

.macro CHECKSEG reg, value, bit
    movw %\reg, %ax
    cmpw $\value, %ax
    je 1f
    orl $\bit, %cs:watch_mask
1:
.endm

    .globl reg_watch
reg_watch:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movl 4+32+8(%esp), %ecx          // ticks
    movl 4+32+8+4(%esp), %eax        // idle
    movl %eax, %cs:watch_idle
    movl $0, %cs:watch_mask
    movw $0x40, %ax                  // GS: the BIOS data area, and its known value
    movw %ax, %gs
    movl %gs:0x6C, %eax
    addl %ecx, %eax
    movl %eax, %cs:watch_until
    movl %esp, %cs:watch_esp
    movl $0x0B0B0B0B, %ebx
    movl $0x0C0C0C0C, %ecx
    movl $0x0D0D0D0D, %edx
    movl $0x51515151, %esi
    movl $0xD1D1D1D1, %edi
    movl $0xB9B9B9B9, %ebp
    movw $0xD5D5, %ax
    movw %ax, %ds
    movw $0xE5E5, %ax
    movw %ax, %es
    movw $0xF5F5, %ax
    movw %ax, %fs
    orl $0x5A5A0000, %esp
    std
2:  cmpl $0, %cs:watch_idle
    je 5f
    int $0x28                         // as DOS does while it waits
5:  movl %gs:0x6C, %eax
    subl %cs:watch_until, %eax
    js 2b
    pushfw                            // DF first, before anything can change it
    popw %ax
    testw $0x0400, %ax
    jnz 3f
    orl $0x800, %cs:watch_mask
3:  cld
    movl %esp, %eax
    shrl $16, %eax
    cmpw $0x5A5A, %ax
    je 4f
    orl $0x40, %cs:watch_mask
4:
    CHECK32 ebx, 0x0B0B0B0B, 0x01
    CHECK32 ecx, 0x0C0C0C0C, 0x02
    CHECK32 edx, 0x0D0D0D0D, 0x04
    CHECK32 esi, 0x51515151, 0x08
    CHECK32 edi, 0xD1D1D1D1, 0x10
    CHECK32 ebp, 0xB9B9B9B9, 0x20
    CHECKSEG ds, 0xD5D5, 0x80
    CHECKSEG es, 0xE5E5, 0x100
    CHECKSEG fs, 0xF5F5, 0x200
    CHECKSEG gs, 0x0040, 0x400
    movl %cs:watch_esp, %esp
    movl %cs:watch_mask, %eax
    movl %eax, 8+28(%esp)             // EAX of the pushal frame: the result
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    retl

    .data
    .balign 4
watch_mask: .long 0
watch_until: .long 0
watch_esp: .long 0
watch_idle: .long 0

    // No executable stack wanted (the link discards the note; ld asks for it).
    .section .note.GNU-stack, "", @progbits
