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

    // The deepest a handler goes is about 120 bytes (the frame, a call of
    // serext_call and two levels below it, by the compiler's stack-usage
    // report); twice that and a little more.
    .bss
    .balign 16
serial_stack:
    .space 256
serial_stack_top:

    .section .note.GNU-stack, "", @progbits
