// Entries of the hotkeys.
//
// INT 15h: only the keyboard intercept (AH = 4Fh, AL = the scan code, CF
// set) is looked at; every other call goes on to the previous handler as
// it came. A scan code that is a hotkey's is taken by returning with CF
// clear, which tells the BIOS to drop it; any other goes on with CF set.
//
// INT 1Ch and INT 28h post the pending command to the driver (INT 64h) on
// the interrupted program's stack, before chaining: the timer tick only
// when DOS is in no call and handles no critical error, the idle
// interrupt, which DOS issues while it waits for a key, at any time. None
// of it runs compiled code, so a hotkey that arrives in the middle (the
// driver's handler enables interrupts) finds the private stack free.
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl keys_isr15
keys_isr15:
    cmpb $0x4F, %ah
    je 1f
    ljmp *%cs:keys15_chain
1:  ISR_ON_OWN_STACK keys_intercept, keys_stack_top, keys_save
    cmpb $0, %cs:keys_taken
    jne 2f
    stc
    ljmp *%cs:keys15_chain
2:  // Taken: CF clear in the flags the return restores.
    pushw %bp
    movw %sp, %bp
    andw $0xFFFE, 6(%bp)
    popw %bp
    iret

    .globl keys_isr1C
keys_isr1C:
    cmpb $0, %cs:key_pending
    je 1f
    pushw %ds
    pushw %si
    ldsw %cs:keys_indos, %si
    cmpb $0, (%si)
    jne 2f
    cmpb $0, -1(%si)
    jne 2f
    call keys_post
2:  popw %si
    popw %ds
1:  ljmp *%cs:keys1C_chain

    .globl keys_isr28
keys_isr28:
    cmpb $0, %cs:key_pending
    je 1f
    call keys_post
1:  ljmp *%cs:keys28_chain

// The pending command through INT 64h, unless the vector is empty (the
// call would go nowhere). Interrupts stay off until the driver's handler
// enables them, so no key comes between the read and the clearing.
keys_post:
    pushf
    cli
    pushw %ax
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movw 0x64 * 4, %ax
    orw 0x64 * 4 + 2, %ax
    jz 1f
    movb %cs:key_pending, %ah
    int $0x64
1:  movb $0, %cs:key_pending
    popw %ds
    popw %ax
    popf
    ret

    .data
    .balign 4
    .globl keys15_chain, keys1C_chain, keys28_chain, keys_indos, keys_taken
keys15_chain:
    .long 0
keys1C_chain:
    .long 0
keys28_chain:
    .long 0
keys_indos:
    .long 0
keys_save:
    .long 0
    .word 0
keys_taken:
    .byte 0

    // The frame takes 40 bytes, keys_intercept with what it calls about 60
    // (the compiler's stack-usage report: 32 for itself, 12 for the
    // deepest call, the returns and the argument). Interrupts stay off, so
    // nothing nests on it.
    .bss
    .balign 4
keys_stack:
    .space 128
keys_stack_top:

    .section .note.GNU-stack, "", @progbits
