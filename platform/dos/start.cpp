// C++ start-up: split the command tail at PSP offset 80h into words at
// blanks and tabs, as a C start-up would (the program name is not one of
// them), call main and end with its result.
#include <stdint.h>
#include "platform/dos.h"

int main(int argc, char** argv);

enum { MAX_ARGS = 32 };
static char tail[128];
static char* args[MAX_ARGS + 1];

extern "C" [[noreturn]] void dos_start()
{
    const uint8_t* psp_tail = (const uint8_t*)0x80;
    uint16_t n = psp_tail[0];
    if (n > 126) n = 126;
    int argc = 0;
    int in_word = 0;
    for (uint16_t i = 0; i < n; ++i) {
        char c = (char)psp_tail[1 + i];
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
