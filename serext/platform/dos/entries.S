// Entries of the serial extension: INT 14h and the UART's interrupt line.
// INT 14h calls for another port go on to the previous handler untouched.
// The bench's build (SX_CALL_LOG) also takes function F0h for any port.
    .code16
#include "platform/dos/tsr_stub.inc"
    .text

    .globl serext_isr14
serext_isr14:
#ifdef SX_CALL_LOG
    cmpb $0xF0, %ah
    je 1f
#endif
    cmpw %cs:serext_dx, %dx
    je 1f
    ljmp *%cs:serext_chain
1:  ISR_ON_OWN_STACK serext_call, serial_stack_top, serial_save
    iret

    .globl serext_isr_uart
serext_isr_uart:
    ISR_ON_OWN_STACK serext_irq, serial_stack_top, serial_save
    iret

    .data
    .balign 4
    .globl serext_chain, serext_dx
serext_chain:
    .long 0
serext_dx:
    .word 0xFFFF
    .balign 4
serial_save:
    .long 0
    .word 0

    // The stack lies in the second half of the program segment prefix
    // (the FCBs and the command tail, 5Ch to FFh: 164 bytes), which
    // nothing uses once the start-up has copied the tail, so it takes no
    // memory of the resident part. The deepest a handler goes is about 104
    // bytes: the frame of 40, a call of serext_call (28 by the compiler's
    // stack-usage report) and two levels below it (spin_ms with its
    // reading of the timer, or far_read).
    .section .bss.psp, "aw", @nobits
serial_stack:
    .space 0x100 - 0x5C
serial_stack_top:

    .section .note.GNU-stack, "", @progbits
