// The work pass's digit routines (platform/digits.h) over a table of
// numbers, one line per result on standard output: the DOS program DIGITCHK
// runs the unrolled assembly inside the emulator, the host test runs the
// host build's loops and compares the lines.
#pragma once

void digits_run();
