// Going resident for the programs that stay in memory beside the driver
// (the serial extension, the bench's partner and catcher).
#include "platform/tsr.h"
#include "platform/dos.h"

extern "C" char __resident_end[];

[[noreturn]] void keep_resident(uint8_t status)
{
    // Offsets count from the program segment prefix, so the kept size is
    // simply the end of the resident part rounded up to a paragraph.
    uint32_t end = (uint32_t)__resident_end;
    dos_keep(status, (uint16_t)((end + 15) / 16));
}
