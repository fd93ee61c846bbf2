/*
 * Turns arguments into sc_cmd records by two table lookups: the word is sought in WORDS, then the
 * following argument in that word's own value list, and the entry found supplies the operation and
 * the code. FREQ leaves this path because its value is a number. sc_parse prints its own refusals
 * and posts nothing, so a caller can read a whole line before acting on it. The records hold
 * pointers to argv and to static buffers, not copies, so argv must outlive them.
 */
#include "sincmd/words.h"
#include "core/commands.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/str.h"

namespace {

// A value a word takes and what it turns into.
struct value_of {
    // Null in the empty entry that closes each list; the scan in sc_parse stops there, so a new
    // list needs that entry too.
    const char* name;    // lower case
    uint8_t op;
    uint8_t code;
};

// `values` and `code` together say how a word is read: no list means it stands alone, a list with
// code 0 means a value is required, and a list with a nonzero code means the value is optional.
// FREQ, told by its op, is the exception.
struct word_of {
    const char* name;    // lower case; printed in upper case
    const value_of* values;   // nullptr: the word takes no value
    const char* valid;   // the values, as an error message lists them
    uint8_t op;
    uint8_t code;        // without a value
};

const value_of UP[] = {{"10", SC_CODE, CMD_UP_10}, {"100", SC_CODE, CMD_UP_100}, {"1000", SC_CODE, CMD_UP_1000}, {}};
const value_of DOWN[] = {{"10", SC_CODE, CMD_DOWN_10}, {"100", SC_CODE, CMD_DOWN_100}, {"1000", SC_CODE, CMD_DOWN_1000}, {}};
const value_of ONOFF[] = {{"on", SC_CODE, CMD_DISPLAY_ON}, {"off", SC_CODE, CMD_DISPLAY_OFF}, {}};
// The codes are 0 because the toggle to post depends on the driver's state, which set_update reads
// later.
const value_of UPDATE[] = {{"on", SC_UPDATE_ON, 0}, {"off", SC_UPDATE_OFF, 0}, {"request", SC_UPDATE_REQUEST, 0}, {}};
const value_of TOGGLE[] = {{"update", SC_CODE, CMD_TOGGLE_UPDATE}, {"request", SC_CODE, CMD_TOGGLE_OS},
                           {"invert", SC_CODE, CMD_TOGGLE_INVERT}, {}};
const value_of BANDS[] = {{"1", SC_CODE, CMD_UPDATE_BAND1}, {"2", SC_CODE, CMD_UPDATE_BAND2},
                          {"both", SC_CODE, CMD_UPDATE_BOTH}, {"next", SC_CODE, CMD_NEXT_UPDATE_BAND}, {}};
const value_of RESYNC[] = {{"1", SC_CODE, CMD_RESYNC_BAND1}, {"2", SC_CODE, CMD_RESYNC_BAND2}, {}};
const value_of FORCE[] = {{"a", SC_CODE, CMD_FORCE_A}, {"b", SC_CODE, CMD_FORCE_B}, {"c", SC_CODE, CMD_FORCE_C},
                          {"d", SC_CODE, CMD_FORCE_D}, {}};

// FORCE may stand alone (the update on request) or take a letter; FREQ's
// value is a number, read apart.
const word_of WORDS[] = {
    {"up", UP, "10, 100 or 1000", SC_CODE, 0},
    {"down", DOWN, "10, 100 or 1000", SC_CODE, 0},
    {"clear", nullptr, nullptr, SC_CODE, CMD_CLEAR_OFFSET},
    {"band", nullptr, nullptr, SC_CODE, CMD_TOGGLE_DISPLAY_BAND},
    {"bands", BANDS, "1, 2, BOTH or NEXT", SC_CODE, 0},
    {"freq", nullptr, "a frequency in Hz", SC_FREQ, 0},
    {"resync", RESYNC, "1 or 2", SC_CODE, 0},
    {"display", ONOFF, "ON or OFF", SC_CODE, 0},
    {"update", UPDATE, "ON, OFF or REQUEST", SC_CODE, 0},
    {"toggle", TOGGLE, "UPDATE, REQUEST or INVERT", SC_CODE, 0},
    {"force", FORCE, "A, B, C or D", SC_CODE, CMD_FORCE_OS},
    {},
};

// Kept by hand beside WORDS: a word added to the table must be added here and to the help text as
// well.
const char WORD_LIST[] = "UP, DOWN, CLEAR, BAND, BANDS, FREQ, RESYNC, DISPLAY, UPDATE, TOGGLE, FORCE";

// Case-insensitive equality with a lower-case name.
bool is(const char* given, const char* name)
{
    while (*given && to_lower(*given) == *name) ++given, ++name;
    // Both strings must end together, or BAND would also match "bands".
    return *given == 0 && *name == 0;
}

// The result points into WORDS itself; upper() relies on that to work out the entry's index.
const word_of* find_word(const char* w)
{
    for (const word_of* k = WORDS; k->name; ++k)
        if (is(w, k->name)) return k;
    return nullptr;
}

// Upper-case copies of the names, for printing: one static buffer per word.
char upper_names[sizeof WORDS / sizeof WORDS[0]][8];

// Names must be letters a to z, seven at most: "display" and its closing zero fill the 8 bytes. A
// word used twice, as in UP 10 UP 100, rewrites its buffer with the same text, so the earlier
// record's pointer still reads UP.
const char* upper(const word_of* k)
{
    char* u = upper_names[k - WORDS];
    uint16_t i = 0;
    for (; k->name[i]; ++i) u[i] = (char)(k->name[i] - 'a' + 'A');
    u[i] = 0;
    return u;
}

bool is_frequency_text(const char* v)
{
    const uint16_t n = str_len(v);
    // Ten digits are the length of 4294967295, the largest 32-bit number. This judges form only;
    // the range is checked in set_freq.
    if (n == 0 || n > 10) return false;
    for (uint16_t i = 0; i < n; ++i)
        if (!is_digit(v[i])) return false;
    return true;
}

}  // namespace

// Needs i below argc. After a return of 0, c may be untouched or half filled and must not be used.
int sc_parse(int argc, char** argv, int i, sc_cmd& c)
{
    const word_of* k = find_word(argv[i]);
    if (!k) {
        out_printf("SINCMD: unknown word %s; the words are\n  %s\n", argv[i], WORD_LIST);
        return 0;
    }
    // Starts from the word's own op and code; a matching value replaces them below.
    c = sc_cmd{k->op, k->code, upper(k), nullptr, 0};
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    // Must precede the test for a missing list: FREQ has none and would otherwise pass as a word
    // without a value.
    if (k->op == SC_FREQ) {
        // Digits only, so that what is posted is exactly what was checked.
        if (!v || !is_frequency_text(v)) {
            out_printf("SINCMD: FREQ takes %s, not %s\n", k->valid, v ? v : "nothing");
            return 0;
        }
        c.value = v;
        c.hz = dec_freq(v);
        return 2;
    }
    // The next argument is not looked at: in CLEAR 10 the 10 is left for the next call, which
    // refuses it as an unknown word.
    if (!k->values) return 1;
    if (v)
        for (const value_of* x = k->values; x->name; ++x)
            if (is(v, x->name)) {
                c.op = x->op;
                c.code = x->code;
                c.value = v;
                return 2;
            }
    // In FORCE UP 10, UP is no value of FORCE, so FORCE takes one argument and UP 10 is read next.
    // UP 20 gets past this line, since UP has code 0, and is refused.
    if (k->code) return 1;   // a word that may stand alone: the next word is a command of its own
    out_printf("SINCMD: %s takes %s, not %s\n", c.word, k->valid, v ? v : "nothing");
    return 0;
}

void sc_help()
{
    static const char* const lines[] = {
        "SINCMD posts commands to the resident Sintrova driver and reads its state back.",
        "",
        "SINCMD word [value] [word [value] ...]     (words in any case)",
        "",
        "  UP 10|100|1000      tune up by 10, 100 or 1000 Hz",
        "  DOWN 10|100|1000    tune down",
        "  CLEAR               clear the tuning offsets",
        "  BAND                show the other band (tuning and FREQ act on it)",
        "  BANDS 1|2|BOTH|NEXT the bands kept tuned (NEXT: 1, 2, both, neither)",
        "  FREQ hz             new base frequency of the shown band",
        "  RESYNC 1|2          recompute a band from its base frequency",
        "  DISPLAY ON|OFF      the status display",
        "  UPDATE ON|OFF|REQUEST  continuous updating, none, or on request",
        "  TOGGLE UPDATE|REQUEST|INVERT  switch one of them over",
        "  FORCE               send the tuned bands now (updating on request)",
        "  FORCE A|B|C|D       the driver's forced updates (base frequencies)",
        "",
        "Exit status 0 when every command was taken, 1 otherwise.",
        nullptr,
    };
    // The closing nullptr ends the loop, so lines can be added without keeping a count.
    for (int i = 0; lines[i]; ++i) out_printf("%s\n", lines[i]);
}
