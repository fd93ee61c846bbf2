// The DOS build passes the first three arguments of a compiled function in
// registers (-mregparm=3: smaller code). A function that assembly calls
// with arguments, or that is written in assembly and takes arguments, keeps
// the stack convention: mark it ASM_LINK on both sides.
#pragma once

#if defined(__i386__)
#define ASM_LINK __attribute__((regparm(0)))
#else
#define ASM_LINK
#endif
