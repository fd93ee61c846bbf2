// Machine and DOS services of the bench's DOS programs: files, the idle
// interrupt, the timer chip and BIOS data (going resident and the tick
// count are the platform's, in platform/tsr.h).
#pragma once
#include "platform/tsr.h"
#include <stdint.h>

// Files by name (a zero-terminated path). Handles are >= 0; a failed call
// returns minus DOS's error code (2: file not found, 5: access denied, ...).
int32_t file_open_read(const char* name);
int32_t file_open_rw(const char* name);
int32_t file_create(const char* name);
// Bytes moved, or minus the error code.
int32_t file_read(int32_t h, void* buf, uint16_t n);
int32_t file_write(int32_t h, const void* buf, uint16_t n);
// Moves to the end of the file; its length (below 64 KiB) or minus the
// error code.
int32_t file_seek_end(int32_t h);
// 0, or minus the error code.
int32_t file_close(int32_t h);
int32_t file_delete(const char* name);

// INT 28h, as DOS issues it while it waits for a key.
void idle_int28();

// PIT channel 0 in its usual mode (3, square wave) with a new divisor
// (0 means 65536); pit_set chooses the mode too (2 is the rate generator
// some BIOSes use).
void pit_set_divisor(uint16_t divisor);
void pit_set(uint8_t mode, uint16_t divisor);
// The clock: the DOS date (function 2Bh; false when DOS refuses it) and
// the BIOS tick count since midnight (INT 1Ah function 01h), which DOS's
// time of day follows.
bool dos_set_date(uint16_t y, uint8_t mo, uint8_t d);
void bios_set_ticks(uint32_t ticks);
// The equipment word at 0040:0010.
void set_equipment_word(uint16_t w);
// Masks (masked nonzero) or unmasks hardware interrupt line irq (0 to 7) at
// the master interrupt controller. A serial port's line masked holds its
// transmit interrupts back, so the bytes queued for it stay queued.
void pic_mask(uint8_t irq, uint8_t masked);


// The low half of the processor's cycle counter (RDTSC: DOSBox's
// pentium_slow; at core=normal and a fixed cycle count one instruction).
uint32_t bench_cycles();
