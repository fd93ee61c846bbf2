// C++ start-up: split the command tail at PSP offset 80h into words at
// blanks and tabs, as a C start-up would (the program name is not one of
// them), call main and end with its result.
#include <stdint.h>
#include "platform/dos.h"
#include "platform/farmem.h"

int main(int argc, char** argv);

enum { MAX_ARGS = 32 };
static char tail[128];
static char* args[MAX_ARGS + 1];

extern "C" [[noreturn]] void dos_start()
{
    // The tail lies in our own segment, below the program: read it as the
    // bytes at offset 80h rather than through a pointer the compiler takes
    // for an object of no size.
    const FarAddr psp_tail = far_addr(my_segment(), 0x80);
    uint16_t n = far_rd8(psp_tail);
    if (n > 126) n = 126;
    int argc = 0;
    int in_word = 0;
    for (uint16_t i = 0; i < n; ++i) {
        char c = (char)far_rd8(far_add(psp_tail, (uint16_t)(1 + i)));
        if (c == '\r') break;
        if (c == ' ' || c == '\t') {
            tail[i] = 0;
            in_word = 0;
            continue;
        }
        tail[i] = c;
        if (!in_word && argc < MAX_ARGS) args[argc++] = &tail[i];
        in_word = 1;
    }
    args[argc] = nullptr;
    dos_exit((uint8_t)main(argc, args));
}
