#include "platform/services.h"

// BP, DS and ES are kept across the call by hand; BX and SI are left to
// the service, and the registers it is handed come back as outputs, upper
// halves included.
uint16_t int14_block(uint16_t ax, uint16_t cx, uint16_t dx, const void* buf)
{
    uint32_t a = ax, c = cx, d = dx, di = (uint32_t)buf;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "pushw %%ds\n\t"
                 "popw %%es\n\t"
                 "int $0x14\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(a), "+c"(c), "+d"(d), "+D"(di)
                 :
                 : "ebx", "esi", "cc", "memory");
    return (uint16_t)c;
}
