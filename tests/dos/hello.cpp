// Smallest DOS program of the build: proves the start-up, the argument
// split and formatted output.
#include "runtime/fmt.h"

int main(int argc, char** argv)
{
    out_printf("argc=%i\n", argc);
    for (int i = 0; i < argc; ++i) out_printf("[%s]\n", argv[i]);
    out_printf("%lu %i %x\n", (uint32_t)4294967295u, (int32_t)-652, (uint32_t)0xC7);
    return 3;
}
