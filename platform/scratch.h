// Scratch areas of the work pass: each is written before it is read, in
// every pass that uses it, so none needs a value of its own beforehand.
// On DOS they lie in the second half of the program segment prefix
// (offsets 5Ch to FFh: the two FCBs and the command tail), which nothing
// uses once the start-up has copied the command tail, so they take no
// memory of the resident part (platform/dos/com.ld). The program calls no
// DOS function that uses the DTA there.
#pragma once

#define PASS_SCRATCH __attribute__((section(".bss.psp")))
