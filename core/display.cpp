// The status block in text video memory: rows 4 to 7, columns 58 to 75.
// Written only from the work pass; no DOS or BIOS call, no floating point.
#include "core/display.h"
#include "core/state.h"
#include "platform/farmem.h"
#include "runtime/num.h"
#include "runtime/str.h"

static const uint16_t COLS = 80;
static const uint16_t FIELD_COL = 60;
static const uint16_t FIELD_WIDTH = 12;

// The one text buffer of the number fields (the longest 32-bit text, 11
// characters, and the terminator fit), with its count of cells to write.
static char field[FIELD_WIDTH + 1];
static uint16_t field_len;

void justr(char* text, uint16_t width, char fill)
{
    uint16_t n = str_len(text);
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

static void put(uint16_t row, uint16_t col, char c)
{
    FarAddr cell = far_add(st.screen, (uint16_t)((row * COLS + col) * 2));
    far_wr16(cell, (uint16_t)(st.attr + (uint8_t)c));
}

// Justified, regrouped and written to columns 60 to 71 of `row`; at most
// the field's width whatever the text.
static void show_field(uint16_t row)
{
    justr(field, FIELD_WIDTH, ' ');
    fmtfreq(field);
    field_len = str_len(field);
    if (field_len > FIELD_WIDTH) field_len = FIELD_WIDTH;
    for (uint16_t i = 0; i < field_len; ++i) put(row, (uint16_t)(FIELD_COL + i), field[i]);
}

static void show_signed(uint16_t row, int32_t v) { itoa10(v, field); show_field(row); }
static void show_unsigned(uint16_t row, uint32_t v) { utoa10(v, field); show_field(row); }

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
    put(4, 58, st.bnd_flag_ch[band]);
    put(7, 73, st.uflag ? 'U' : st.osflag ? 'O' : '-');
    put(7, 74, bands_letter(st.bflag));
    put(7, 75, (st.invflag || st.itflag) ? 'I' : '-');
}
