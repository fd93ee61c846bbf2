// Entries of the serial extension: INT 14h and the UART's interrupt line.
// INT 14h calls for another port go on to the previous handler untouched.
// The bench's build (SX_CALL_LOG) also takes function F0h for any port.
//
// Both switch to the extension's stack and save what compiled code may
// change as an IsrFrame, as the resident programs' common entry does, but
// with fewer instructions: the driver makes its block writes from inside
// its timer interrupt, where every instruction here holds the machine's
// other interrupts back. One LSS each way instead of loading SS and ESP
// apart, DS and ES from one register, and the handler takes the frame in
// EAX (the build's register convention) instead of on the stack.
    .code16
    .text

.macro ON_OWN_STACK handler
    movw %ss, %cs:serial_save+4
    movl %esp, %cs:serial_save
    lssl %cs:serext_stack, %esp
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    pushal
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    movl %esp, %eax
    calll \handler
    jmp isr_return
.endm

    .globl serext_isr14
serext_isr14:
#ifdef SX_CALL_LOG
    cmpb $0xF0, %ah
    je 1f
#endif
    cmpw %cs:serext_dx, %dx
    je 1f
    ljmp *%cs:serext_chain
1:  ON_OWN_STACK serext_call

    .globl serext_isr_uart
serext_isr_uart:
    ON_OWN_STACK serext_irq

isr_return:
    popal
    popw %gs
    popw %fs
    popw %es
    popw %ds
    lssl %cs:serial_save, %esp
    iret

    .data
    .balign 4
    .globl serext_chain, serext_dx, serext_stack, serext_stack_seg
serext_chain:
    .long 0
    // The private stack's top as LSS loads it; the installer fills in the
    // segment.
serext_stack:
    .long serial_stack_top
serext_stack_seg:
    .word 0
serext_dx:
    .word 0xFFFF
    // The interrupted program's ESP and SS, in the order LSS reads them.
serial_save:
    .long 0
    .word 0

    // The stack lies in the second half of the program segment prefix
    // (the FCBs and the command tail, 5Ch to FFh: 164 bytes), which
    // nothing uses once the start-up has copied the tail, so it takes no
    // memory of the resident part. The deepest a handler goes is at most
    // 88 bytes by the compiler's stack-usage report: the frame of 40 and
    // a block write round the ring's end (serext_call, block_write,
    // write_round, far_read); a break (spin_ms) and the status functions
    // go less deep.
    .section .bss.psp, "aw", @nobits
serial_stack:
    .space 0x100 - 0x5C
serial_stack_top:

    .section .note.GNU-stack, "", @progbits
