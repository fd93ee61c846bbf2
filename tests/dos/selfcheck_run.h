// The Doppler self-check: every case of tests/dos/doppler_cases.h on both
// floating-point paths, one line per result on standard output. The DOS
// program SELFCHK runs it inside the emulator; the host test runs the same
// code on the host build and compares the lines.
#pragma once

void selfcheck_run();
