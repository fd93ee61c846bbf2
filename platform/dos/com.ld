/* Layout of a .COM: the resident part first (start-up jump, then the code
   and data the hooks and the work pass use), then the stack reserve with
   the stack top at its end, then the transient part
   (objects of the *_transient libraries: installer, option parsers, help
   text, link start-up, configuring instance). Going resident at the stack
   pointer therefore gives the transient part back to DOS. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

RESERVE_HEAP = 1024;
RESERVE_STACK = 1024;

SECTIONS
{
    . = 0x100;
    .resident : {
        *(.text.crt0)
        EXCLUDE_FILE(*_transient.dir/*) *(.text .text.*)
        EXCLUDE_FILE(*_transient.dir/*) *(.rodata .rodata.*)
        EXCLUDE_FILE(*_transient.dir/*) *(.data .data.*)
        EXCLUDE_FILE(*_transient.dir/*) *(.bss .bss.* COMMON)
        . = ALIGN(16);
    }
    __resident_end = .;
    .reserve : {
        . = . + RESERVE_STACK;
    }
    __stack_top = .;
    .transient : {
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
        . = ALIGN(2);
    }
    __file_end = .;
    .tbss (NOLOAD) : {
        __tbss_start = .;
        *(.bss .bss.* COMMON)
        __tbss_end = .;
    }
    /* Nothing allocates, so the heap reserve lies above the stack top with
       the transient part and goes back to DOS with it. */
    .heap (NOLOAD) : {
        __heap_start = .;
        . = . + RESERVE_HEAP;
        __heap_end = .;
    }
    __image_end = .;
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.group) }
}
