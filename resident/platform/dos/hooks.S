// The timer hook (INT 1Ch) and the DOS idle hook (INT 28h): machine-state
// work only. Each saves the interrupted program's whole register set, passes
// the interrupt on to the handler that was there before, and asks compiled
// code (tick_decide / idle_decide, tiny leaves that still run on the
// interrupted program's stack) whether a work pass may run now. The timer
// hook lets work_light, another such leaf, do the pass of most ticks right
// there; any other pass runs on the driver's own stack at st.mystack, with
// interrupts enabled; the switches onto it and back are made with
// interrupts disabled.
//
// Compiled code assumes DS = ES = SS's segment for its data, the direction
// flag clear and the upper half of ESP zero, and it clobbers the upper
// halves of the 32-bit registers and FS: all of that is set up and undone
// here.
#include "resident/platform/dos/state_layout.h"

    .code16
    .text

// What compiled code needs; set again after the previous handler, which
// need not keep any of it.
.macro COMPILED_ENV
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movzwl %sp, %esp
    cld
.endm

// Save EAX..EDI, DS, ES, FS, GS; load DS and ES with the driver's segment;
// clear DF; make ESP a 16-bit value for compiled code. The frame lies on the
// interrupted program's stack.
.macro ENTER_HOOK
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    COMPILED_ENV
.endm

// Undo ENTER_HOOK. popal restores every register but ESP, whose upper half
// compiled code may have left zero: take the whole value back from the
// pushal frame first (it holds ESP as it was before pushal, 32 bytes above).
.macro LEAVE_HOOK
    popw %gs
    popw %fs
    popw %es
    popw %ds
    movw %sp, %bp
    movl %ss:12(%bp), %ebp
    subl $32, %ebp
    movl %ebp, %esp
    popal
    iret
.endm

// One work pass on the driver's own stack; entered and left with
// interrupts disabled, runs the pass with them enabled.
.macro RUN_PASS
    movw %ss, st + ST_SS_REGISTER
    movw %sp, st + ST_SP_REGISTER
    movw %cs, %ax
    movw %ax, %ss
    movzwl st + ST_MYSTACK, %esp
    sti
    calll sintrova_work
    cli
    movw st + ST_SS_REGISTER, %ss
    movzwl st + ST_SP_REGISTER, %esp
.endm

    .globl isr1C
isr1C:
    ENTER_HOOK
    pushfw
    lcallw *st + ST_OLDVEC1C
    // The previous handler returns with interrupts still disabled, so the
    // count, the test and the claim of busyflag are one step.
    cli
    COMPILED_ENV
    calll tick_decide
    testl %eax, %eax
    jz 1f
    // Most ticks need no more than work_light, and nothing of the stack
    // switch; interrupts stay disabled for it.
    calll work_light
    testl %eax, %eax
    jnz 2f
    RUN_PASS
    sti
2:  calll pass_done
1:  LEAVE_HOOK

    .globl isr28
isr28:
    ENTER_HOOK
    pushfw
    lcallw *st + ST_OLDVEC28
    sti
    COMPILED_ENV
    calll idle_decide
    testl %eax, %eax
    jz 1f
    cli
    RUN_PASS
    sti
    calll pass_done
1:  LEAVE_HOOK

    // No executable stack wanted (the link discards the note; ld asks for it).
    .section .note.GNU-stack, "", @progbits
