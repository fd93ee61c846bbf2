// Processor and BIOS machine facts.
#pragma once
#include <stdint.h>

// Interrupts off and on again. On DOS the instruction in place: the work
// pass brackets every copy a service interrupt may change under it.
#if defined(__i386__)
#include "platform/dos/cpu_inline.h"
#else
void irq_disable();
void irq_enable();
#endif

// BIOS equipment word (INT 11h); bit 1 set means a coprocessor is fitted.
uint16_t equipment_word();
enum : uint16_t { EQUIP_FPU = 0x0002 };

// Current video mode byte of the BIOS data area; 7 is monochrome text.
uint8_t video_mode();
enum : uint8_t { VIDEO_MONO = 7 };
// Start of text video memory for a colour or a monochrome adapter.
inline constexpr uint16_t VIDEO_SEG_COLOUR = 0xB800;
inline constexpr uint16_t VIDEO_SEG_MONO = 0xB000;
