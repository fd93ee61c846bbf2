// Going resident for the programs that stay in memory beside the driver
// (the serial extension, the bench's partner and catcher).
#include "platform/tsr.h"
#include "platform/dos.h"

extern "C" char __resident_end[], __optional_end[];

// Offsets count from the program segment prefix, so the kept size is
// simply the end of what is kept rounded up to a paragraph.
[[noreturn]] static void keep_to(uint8_t status, uint32_t end)
{
    dos_keep(status, (uint16_t)((end + 15) / 16));
}

[[noreturn]] void keep_resident(uint8_t status) { keep_to(status, (uint32_t)__resident_end); }
[[noreturn]] void keep_resident_optional(uint8_t status) { keep_to(status, (uint32_t)__optional_end); }
