// Test tool: stays resident with nothing but the partner driver's signature
// behind INT 63h, so the driver's start can be tried without the partner.
// Its entry point returns at once if anything calls it.
#include <stddef.h>
#include <stdint.h>
#include "platform/dos.h"
#include "platform/farmem.h"
#include "platform/vectors.h"

extern "C" char __image_end[];

// iret, then padding up to the signature at offset 10.
static const char block[28] = "\xCF\x90\x90\x90\x90\x90\x90\x90\x90\x90Quandrel+Pellumar";

int main(int, char**)
{
    dos_setvec(VEC_PARTNER, far_of(my_segment(), block));
    dos_keep(0, (uint16_t)(((uintptr_t)__image_end + 256u + 15u) / 16u));
}
