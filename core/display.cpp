// The status block in text video memory: rows 4 to 7, columns 58 to 75.
// Written only from the work pass; no DOS or BIOS call, no floating point.
#include "core/display.h"
#include "core/state.h"
#include "platform/farmem.h"
#include "platform/scratch.h"
#include "runtime/str.h"

static const uint16_t COLS = 80;
static const uint16_t FIELD_COL = 60;
static const uint16_t FIELD_WIDTH = 12;

// The cells of one number field, attribute included, built here and then
// written in one run: each cell's address is taken once. Filled with
// blanks two cells at a time; scratch, built anew for every field.
static union {
    uint16_t w[FIELD_WIDTH];
    uint32_t pair[FIELD_WIDTH / 2];
} cells PASS_SCRATCH;

void justr(char* text, uint16_t width, char fill)
{
    uint16_t n = 0;
    while (text[n]) ++n;
    if (n > width) {
        // Too long: keep the last `width` characters, as a field of that
        // width would show the low-order end of a number.
        mem_copy(text, text + (n - width), width);
    } else {
        uint16_t pad = (uint16_t)(width - n);
        for (uint16_t i = n; i > 0; --i) text[i - 1 + pad] = text[i - 1];
        mem_fill(text, (uint8_t)fill, pad);
    }
    text[width] = 0;
}

void fmtfreq(char* text)
{
    text[0] = text[2];
    text[1] = text[3];
    text[2] = text[4];
    text[3] = text[5];
    text[4] = '.';
    text[5] = text[6];
    text[6] = text[7];
    text[7] = text[8];
    text[8] = '.';
}

static FarAddr cell_at(uint16_t row, uint16_t col) { return far_add(st.screen, (uint16_t)((row * COLS + col) * 2)); }

static uint16_t cell(char c) { return (uint16_t)(st.attr + (uint8_t)c); }

// Where justr and then fmtfreq put the characters of a number's text,
// from its last character on: the twelve-character field keeps the last
// ten, in three groups with the dots at 4 and 8 between them.
static const uint8_t CHAR_AT[10] = {11, 10, 9, 7, 6, 5, 3, 2, 1, 0};

// The field of a number as justr and fmtfreq make it, built in place:
// the digits and the sign into their positions, blanks elsewhere. A 32-bit
// number has at most ten digits.
static void show_number(uint16_t row, uint32_t magnitude, bool negative)
{
    const uint32_t blanks = cell(' ') * 0x10001u;
    for (uint16_t i = 0; i < FIELD_WIDTH / 2; ++i) cells.pair[i] = blanks;
    cells.w[4] = cells.w[8] = cell('.');
    const uint16_t zero = cell('0');
    const uint8_t* at = CHAR_AT;
    do {
        const uint16_t digit = (uint16_t)(magnitude % 10);
        magnitude /= 10;
        cells.w[*at++] = (uint16_t)(zero + digit);
    } while (magnitude);
    if (negative && at < CHAR_AT + sizeof CHAR_AT) cells.w[*at] = cell('-');
    far_write(cell_at(row, FIELD_COL), cells.w, sizeof cells.w);
}

static void show_signed(uint16_t row, int32_t v) { show_number(row, v < 0 ? 0u - (uint32_t)v : (uint32_t)v, v < 0); }
static void show_unsigned(uint16_t row, uint32_t v) { show_number(row, v, false); }

// Ten characters are shown: a value below -999,999,999 would lose its
// sign, so it shows as that bound.
static int32_t shown_offset(int32_t v) { return v < -999999999 ? -999999999 : v; }

// The shift field covers the signed 16-bit range; beyond it, the bound.
static int32_t shown_shift(int32_t v) { return v > 32767 ? 32767 : v < -32768 ? -32768 : v; }

// bflag values beyond the four letters select neither band.
static char bands_letter(int16_t b) { return st.bnd_flag_ch[(b >= 0 && b <= 3) ? b : 3]; }

void display(uint16_t band)
{
    if (!st.dflag) return;
    show_signed(4, shown_offset(st.offset[band]));
    show_unsigned(5, st.base_freq[band]);
    show_signed(6, shown_shift(st.doppler[band]));
    show_unsigned(7, st.freq[band]);
    far_wr16(cell_at(4, 58), cell(st.bnd_flag_ch[band]));
    // Columns 73 to 75 of row 7: update state, bands updated, inversion.
    cells.w[0] = cell(st.uflag ? 'U' : st.osflag ? 'O' : '-');
    cells.w[1] = cell(bands_letter(st.bflag));
    cells.w[2] = cell((st.invflag || st.itflag) ? 'I' : '-');
    far_write(cell_at(7, 73), cells.w, 3 * sizeof cells.w[0]);
}
