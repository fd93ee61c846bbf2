// The one mark of what only a program's start-up and foreground work use
// (the installer, the option parsers, a configuring start): every section
// whose name begins with .transient. The linker script (platform/dos/com.ld)
// places those above the driver's stack, so they go back to DOS when the
// program goes resident, and the resident report fails the build when a
// resident section refers to one. A source listed as TRANSIENT in its
// library gets the prefix on all its sections from the build
// (cmake/part.sh); in a file whose other functions stay resident, TRANSIENT
// marks a function (TRANSIENT_TEXT(name) and TRANSIENT_DATA(name) open the
// sections in assembly). Each marked function gets a section of its own,
// as -ffunction-sections gives the others, so that the link drops the
// ones a program does not call. The host build and the programs whose
// resident parts use these too (the bench's, the predictor) compile the
// mark away.
#pragma once

#if SINTROVA_PARTS
#define TRANSIENT TRANSIENT_NUMBERED(__COUNTER__)
#define TRANSIENT_NUMBERED(n) TRANSIENT_SECTION(n)
#define TRANSIENT_SECTION(n) __attribute__((section(".transient.text.mark" #n)))
#define TRANSIENT_TEXT(name) .section .transient.text.name, "ax", @progbits
#define TRANSIENT_DATA(name) .section .transient.data.name, "aw", @progbits
#else
#define TRANSIENT
#define TRANSIENT_TEXT(name) .section .text.name, "ax", @progbits
#define TRANSIENT_DATA(name) .section .data.name, "aw", @progbits
#endif
