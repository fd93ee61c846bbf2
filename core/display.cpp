// The status block in text video memory: rows 4 to 7, columns 58 to 75.
// Written only from the work pass; no DOS or BIOS call, no floating point.
#include "core/display.h"
#include "core/state.h"
#include "platform/digits.h"
#include "platform/farmem.h"
#include "runtime/str.h"

static const uint16_t COLS = 80;
static const uint16_t FIELD_COL = 60;
static const uint16_t FIELD_WIDTH = 12;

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

static void put(uint16_t row, uint16_t col, uint16_t c) { far_wr16_past(&st.screen, (uint16_t)((row * COLS + col) * 2), c); }

// The four number fields, rows 4 to 7, one under the other: each as
// justr and then fmtfreq make it from the number's text, the last ten
// characters in three groups with the dots at 4 and 8 between them,
// blanks above the digits and the sign just above them if there is room
// (a 32-bit number has at most ten digits). Only the numbers change from
// one display to the next.
static const uint16_t ROW_BYTES = COLS * 2;
static FieldRow rows[4] = {{0, 1, ROW_BYTES}, {0, 0, ROW_BYTES}, {0, 1, ROW_BYTES}, {0, 0, 0}};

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
    // The cells, made again whenever the attribute is not the one they were
    // made with (it is always a high byte: no attribute is FFFFh).
    static FieldCells c;
    static uint16_t c_attr = 0xFFFF;
    if (st.attr != c_attr) {
        c_attr = st.attr;
        c.zero = cell('0');
        c.fill = cell(' ');
        c.sep = cell('.');
        c.minus = cell('-');
    }
    rows[0].v = (uint32_t)shown_offset(st.offset[band]);
    rows[1].v = st.base_freq[band];
    rows[2].v = (uint32_t)shown_shift(st.doppler[band]);
    rows[3].v = st.freq[band];
    far_fields(cell_at(4, FIELD_COL + FIELD_WIDTH - 1), &c, rows);
    put(4, 58, cell(st.bnd_flag_ch[band]));
    // Columns 73 to 75 of row 7: update state, bands updated, inversion.
    put(7, 73, cell(st.uflag ? 'U' : st.osflag ? 'O' : '-'));
    put(7, 74, cell(bands_letter(st.bflag)));
    put(7, 75, cell((st.invflag || st.itflag) ? 'I' : '-'));
}
