// SINCMD's command words: what an operator types (or a batch file holds),
// read into the driver's command codes. Words are case-insensitive; a
// command is one word or a word and its value, and one run may hold
// several.
#pragma once
#include <stdint.h>

enum : uint8_t {
    SC_CODE,             // post `code`
    SC_UPDATE_ON,        // continuous updating, reached through the toggles
    SC_UPDATE_OFF,
    SC_UPDATE_REQUEST,
    SC_FREQ,             // function 19h with `text`
};

struct sc_cmd {
    uint8_t op;
    uint8_t code;        // SC_CODE: the command code
    const char* word;    // the command's name, upper case, as printed
    const char* value;   // its value as given, nullptr when it takes none
    uint32_t hz;         // SC_FREQ: the frequency the value reads as
};

// Reads the command that starts at argv[i]. Returns the words it took (1
// or 2), or 0 after printing what is wrong with it.
int sc_parse(int argc, char** argv, int i, sc_cmd& c);

// The help text (SINCMD /?).
void sc_help();
