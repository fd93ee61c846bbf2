/* Layout of a .COM: the resident part first (start-up jump, then the code
   and data the hooks and the work pass use, each kind sorted by alignment
   so that no padding falls between them), then the driver's stack with its
   top at the end, then the transient part. What goes where is told by the
   section names alone (platform/part.h): .transient* is what only the
   start-up and foreground work use (installer, option parsers, help text,
   link start-up, configuring instance), .optional* what a program keeps
   only when asked, everything else is resident. The program itself runs
   on the stack DOS gives it, at the top of its memory (crt1.S), and
   switches to the driver's only to go resident, at its stack pointer: that
   gives the transient part back to DOS. RESERVE_STACK is what a work pass
   and whatever nests on it need, with some to spare; the build's resident
   report fails when it is not. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

RESERVE_HEAP = 1024;
RESERVE_STACK = 608;

SECTIONS
{
    /* The work pass's scratch areas (platform/scratch.h) in the second half
       of the program segment prefix: the FCBs and the command tail, which
       nothing reads once the start-up has copied the tail. */
    .scratch 0x5C (NOLOAD) : {
        *(.bss.psp)
    }
    ASSERT(. <= 0x100, "the work pass's scratch areas do not fit the program segment prefix")
    . = 0x100;
    .resident : {
        *(.text.crt0)
        *(SORT_BY_ALIGNMENT(.text) SORT_BY_ALIGNMENT(.text.*))
        *(SORT_BY_ALIGNMENT(.rodata) SORT_BY_ALIGNMENT(.rodata.*))
        *(SORT_BY_ALIGNMENT(.data) SORT_BY_ALIGNMENT(.data.*))
        *(SORT_BY_ALIGNMENT(.bss) SORT_BY_ALIGNMENT(.bss.*) COMMON)
        . = ALIGN(4);
    }
    __resident_end = .;
    /* The optional part: resident only in a program that asks for it at
       going resident (keep_resident_optional); empty in the others, which
       so keep the layout they had. */
    .optional : {
        *(SORT_BY_ALIGNMENT(.optional.text) SORT_BY_ALIGNMENT(.optional.text.*))
        *(SORT_BY_ALIGNMENT(.optional.rodata) SORT_BY_ALIGNMENT(.optional.rodata.*))
        *(SORT_BY_ALIGNMENT(.optional.data) SORT_BY_ALIGNMENT(.optional.data.*))
        *(SORT_BY_ALIGNMENT(.optional.bss) SORT_BY_ALIGNMENT(.optional.bss.*))
        . = ALIGN(4);
    }
    __optional_end = .;
    .reserve : {
        . = . + RESERVE_STACK;
    }
    __stack_top = .;
    /* A function marked TRANSIENT in a source of the optional part has
       both prefixes: it is transient all the same. */
    .transient : {
        *(.transient.text .transient.text.* .optional.transient.text.*)
        *(.transient.rodata .transient.rodata.* .optional.transient.rodata.*)
        *(.transient.data .transient.data.* .optional.transient.data.*)
        . = ALIGN(2);
    }
    __file_end = .;
    .tbss (NOLOAD) : {
        __tbss_start = .;
        *(.transient.bss .transient.bss.* .optional.transient.bss.*)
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
