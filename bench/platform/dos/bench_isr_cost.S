// The pass-cost hooks (bench/platform/bench_cost.h): instruction counts by
// single-stepping. A hook in front of the timer interrupt (INT 08h) enters
// the previous handler with the trap flag set, so that the processor
// raises INT 1 after every instruction of the interrupt (the BIOS, its
// INT 1Ch and everything hooked there) until the handler's IRET returns to
// the hook; the trap handler counts each one, by the code segment it ran
// in: the driver's, the serial extension's, one more resident program's
// (the partner or predictor), or elsewhere (the BIOS). Each step of a rep
// string instruction traps once. A software interrupt in the traced code
// would clear the trap flag in its handler: the trap handler makes the
// interrupt itself, with the flag kept. The count therefore takes in no
// instruction of the hooks or of the trap handler; a hardware interrupt
// that comes while a handler has interrupts enabled runs untraced and is
// not counted. A second hook does the same for the serial extension's
// UART interrupts that follow a tick (its transmit interrupts), and the
// service interrupt is counted the same way, from the INT instruction to
// its IRET.
    .code16
    .text

// The two watched words of the driver into the record at EBX, at offsets
// a and b (nothing while cost_seg is 0). Uses AX, SI and FS.
.macro WATCH a, b
    movw %cs:cost_seg, %ax
    testw %ax, %ax
    jz 9f
    movw %ax, %fs
    movw %cs:cost_off_a, %si
    movw %fs:(%si), %ax
    movw %ax, %cs:\a(%ebx)
    movw %cs:cost_off_b, %si
    movw %fs:(%si), %ax
    movw %ax, %cs:\b(%ebx)
9:
.endm

// Clears the counters and enters the far handler at `vector` (a .long
// holding offset and segment) with the trap flag set, as an interrupt
// would; its IRET comes back to `back` with the flags as they were.
.macro TRACED_CALL vector, back
    movl $0, %cs:trace_all
    movl $0, %cs:trace_in
    movl $0, %cs:trace_in + 4
    movl $0, %cs:trace_in + 8
    movw $\back, %cs:trace_stop
    movw %cs, %cs:trace_stop + 2
    movw %cs:\vector + 2, %ax
    movw %ax, %cs:trace_cs
    movw %cs:\vector, %ax
    movw %ax, %cs:trace_ip
    pushfw
    pushw %cs
    pushw $\back
    pushfw
    popw %ax
    orw $0x0100, %ax
    andw $0xFDFF, %ax
    pushw %ax
    pushl %cs:\vector
    movb $1, %cs:tracing
.endm

// A tick during a trace (a handler with interrupts enabled after the end
// of interrupt) goes on untraced and unrecorded.
    .globl bench_cost_isr8
bench_cost_isr8:
    cmpb $0, %cs:tracing
    je 0f
    ljmp *%cs:cost_chain
0:  pushl %ebx
    movzwl %cs:cost_n, %ebx
    cmpw %cs:cost_max, %bx
    jb 1f
    popl %ebx
    ljmp *%cs:cost_chain
1:  pushl %eax
    pushl %edx
    pushl %esi
    pushw %fs
    shll $5, %ebx
    addl $cost_rec, %ebx
    // The foreground loop's count for the tick that ends here; it counts
    // the next one from 0.
    cmpb $0, %cs:cost_looping
    je 2f
    movl %ecx, %cs:4(%ebx)
    xorl %ecx, %ecx
2:  WATCH 12, 16
    movl $0, %cs:28(%ebx)
    movw %bx, %cs:cost_last
    movb $1, %cs:in_tick
    TRACED_CALL cost_chain, 3f
    iret
3:  movb $0, %cs:tracing
    movb $0, %cs:in_tick
    movl %cs:trace_all, %eax
    movl %eax, %cs:(%ebx)
    movl %cs:trace_in, %eax
    movl %eax, %cs:20(%ebx)
    movl %cs:trace_in + 4, %eax
    movl %eax, %cs:8(%ebx)
    movl %cs:trace_in + 8, %eax
    movl %eax, %cs:24(%ebx)
    WATCH 14, 18
    incw %cs:cost_n
    movw %cs:cost_n, %ax
    cmpw %cs:cost_max, %ax
    jb 5f
    movb $1, %cs:cost_done
5:  popw %fs
    popl %esi
    popl %edx
    popl %eax
    popl %ebx
    iret

// The UART's interrupt while ticks are recorded: counted into the last
// tick's record (what follows the tick), unless a trace is under way.
    .globl bench_cost_isr_uart
bench_cost_isr_uart:
    cmpb $0, %cs:tracing
    jne 1f
    cmpw $0, %cs:cost_n
    je 1f
    cmpb $0, %cs:cost_done
    je 2f
1:  ljmp *%cs:cost_chain_uart
2:  pushl %eax
    pushl %ebx
    TRACED_CALL cost_chain_uart, 3f
    iret
3:  movb $0, %cs:tracing
    movzwl %cs:cost_last, %ebx
    movl %cs:trace_all, %eax
    addl %eax, %cs:28(%ebx)
    popl %ebx
    popl %eax
    iret

// INT 1 after each traced instruction. The frame on the traced stack: IP,
// CS, FLAGS of the next instruction. trace_cs holds the code segment of
// the instruction just done.
    .globl bench_trace_isr1
bench_trace_isr1:
    pushw %bp
    movw %sp, %bp
    pushw %ax
    pushw %bx
    pushw %ds
    movw %cs:trace_cs, %ax
    call count_one
    // mov ss and pop ss hold the trap back for one more instruction, as
    // the processor does: that one counts here too, in the same segment.
    movw %cs:trace_ip, %bx
    movw %ax, %ds
    movb (%bx), %al
    cmpb $0x17, %al
    je 2f
    cmpb $0x8E, %al
    jne 3f
    movb 1(%bx), %al
    andb $0x38, %al
    cmpb $0x10, %al
    jne 3f
2:  movw %cs:trace_cs, %ax
    call count_one
    // The end: the handler's IRET has come back to the hook.
3:  movw 2(%bp), %ax
    cmpw %cs:trace_stop, %ax
    jne 4f
    movw 4(%bp), %ax
    cmpw %cs:trace_stop + 2, %ax
    jne 4f
    andw $0xFEFF, 6(%bp)
    jmp 9f
4:  movw 4(%bp), %ax
    movw %ax, %cs:trace_cs
    movw 2(%bp), %bx
    movw %bx, %cs:trace_ip
    movw %ax, %ds
    cmpb $0xCD, (%bx)
    jne 9f
    // INT n next: counted as the instruction it is, and made here with the
    // trap flag left set in the handler's flags. The frame becomes the
    // interrupt's return frame (past the two bytes of the INT); the
    // handler is entered by an IRET through a frame built below it.
    call count_one
    movzbw 1(%bx), %bx
    shlw $2, %bx
    xorw %ax, %ax
    movw %ax, %ds
    movw (%bx), %ax
    movw %ax, %cs:trace_jump
    movw 2(%bx), %ax
    movw %ax, %cs:trace_jump + 2
    movw %ax, %cs:trace_cs
    movw (%bx), %ax
    movw %ax, %cs:trace_ip
    addw $2, 2(%bp)
    movw 6(%bp), %ax
    andw $0xFDFF, %ax
    movw %ax, %cs:trace_jump + 4
    popw %ds
    popw %bx
    popw %ax
    popw %bp
    pushw %cs:trace_jump + 4
    pushw %cs:trace_jump + 2
    pushw %cs:trace_jump
    iret
9:  popw %ds
    popw %bx
    popw %ax
    popw %bp
    iret

// One instruction of the code segment in AX: into the total, and into the
// share of the program whose segment it is.
count_one:
    addl $1, %cs:trace_all
    cmpw %cs:cost_seg, %ax
    jne 1f
    addl $1, %cs:trace_in
    jmp log_ip
1:  cmpw %cs:cost_seg_serial, %ax
    jne 2f
    addl $1, %cs:trace_in + 4
    jmp log_ip
2:  cmpw %cs:cost_seg_extra, %ax
    jne 3f
    addl $1, %cs:trace_in + 8
3:  ret

// With cost_log_on, the timer interrupts' instructions of the driver and
// of the serial extension go into cost_log in the order they ran, as long
// as it has room: the offset, and the segment in the high word.
log_ip:
    cmpb $0, %cs:cost_log_on
    je 1f
    cmpb $0, %cs:in_tick
    je 1f
    pushl %ebx
    movzwl %cs:cost_log_n, %ebx
    cmpw $COST_LOG_MAX, %bx
    jae 2f
    movw %ax, %cs:cost_log + 2(,%ebx,4)
    pushw %ax
    movw %cs:trace_ip, %ax
    movw %ax, %cs:cost_log(,%ebx,4)
    popw %ax
    incw %cs:cost_log_n
2:  popl %ebx
1:  ret

// void cost_loop(): counts in ECX, which the hook takes and clears at
// every tick, until the hook has made its last record.
    .globl cost_loop
cost_loop:
    pushl %ecx
    xorl %ecx, %ecx
    movb $1, cost_looping
1:  incl %ecx
    cmpb $0, cost_done
    je 1b
    movb $0, cost_looping
    popl %ecx
    retl

// uint32_t cost_int64(ax, dx_si), stack arguments: the instructions of one
// INT 64h call with AX, DX = SI = dx_si, from the INT to the handler's IRET.
    .globl cost_int64
cost_int64:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %es
    pushw %ds
    pushw %fs
    pushw %gs
    cli
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movl 0x64 * 4, %eax
    popw %ds
    movl %eax, %cs:cost_vec64
    movl 8(%ebp), %ebx
    movl 12(%ebp), %ecx
    TRACED_CALL cost_vec64, 3f
    movw %bx, %ax
    movw %cx, %dx
    movw %cx, %si
    iret
3:  movb $0, %cs:tracing
    sti
    popw %gs
    popw %fs
    popw %ds
    popw %es
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    cld
    movl %cs:trace_all, %eax
    incl %eax                // the INT instruction itself
    retl

    .data
    .balign 4
    .globl cost_chain, cost_chain_uart, cost_seg, cost_seg_serial, cost_seg_extra
    .globl cost_off_a, cost_off_b, cost_n, cost_max, cost_done, cost_log_n, cost_log_on
    .set COST_LOG_MAX, 3072
cost_chain:
    .long 0
cost_chain_uart:
    .long 0
cost_vec64:
    .long 0
trace_all:
    .long 0
trace_in:
    .long 0, 0, 0            // driver, serial extension, extra program
trace_stop:
    .long 0
trace_jump:
    .word 0, 0, 0
trace_cs:
    .word 0
trace_ip:
    .word 0
cost_seg:
    .word 0
cost_seg_serial:
    .word 0
cost_seg_extra:
    .word 0
cost_off_a:
    .word 0
cost_off_b:
    .word 0
cost_n:
    .word 0
cost_max:
    .word 0
cost_last:
    .word 0
cost_done:
    .byte 0
cost_looping:
    .byte 0
cost_log_on:
    .byte 0
in_tick:
    .byte 0
cost_log_n:
    .word 0
tracing:
    .byte 0

    .bss
    .balign 16
    .globl cost_rec
cost_rec:
    .space 32 * 1024
    .globl cost_log
cost_log:
    .space 4 * COST_LOG_MAX

    .section .note.GNU-stack, "", @progbits
