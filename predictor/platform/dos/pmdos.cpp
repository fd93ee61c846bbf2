// DOS services of PELLUMAR's installer.
#include "predictor/platform/entries.h"
#include "platform/dos/intcall.h"

enum : uint16_t { FLAG_CARRY = 0x0001 };

void dos_date(int32_t* y, int32_t* mo, int32_t* d)
{
    const Regs r = dos_call21(0x2A00, 0, 0, 0);
    *y = r.cx;
    *mo = hi(r.dx);
    *d = lo(r.dx);
}

int32_t read_file(const char* name, char* buf, uint16_t room)
{
    Regs r = dos_call21(0x3D00, 0, 0, (uint16_t)(uint32_t)name);
    if (r.flags & FLAG_CARRY) return -1;
    const uint16_t h = r.ax;
    // One byte more than the room tells a file that does not fit.
    r = dos_call21(0x3F00, h, (uint16_t)(room + 1), (uint16_t)(uint32_t)buf);
    const bool bad = r.flags & FLAG_CARRY;
    const uint16_t n = r.ax;
    dos_call21(0x3E00, h, 0, 0);
    if (bad) return -1;
    if (n > room) return -2;
    return n;
}
