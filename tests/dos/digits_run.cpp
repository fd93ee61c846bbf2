#include "tests/dos/digits_run.h"
#include "platform/digits.h"
#include "platform/farmem.h"
#include "runtime/fmt.h"

namespace {

// Every length of number, both ends of each, the signs; the last cells of
// a field and the carries between its groups.
const uint32_t NUMBERS[] = {
    0,          1,          9,          10,         99,         100,        999,
    1000,       9999,       10000,      99999,      100000,     999999,     1000000,
    9999999,    10000000,   99999999,   100000000,  435000000,  434999348,  999999999,
    1000000000, 2147483647, 2147483648u, 4294967295u, 4294966644u /* -652 */,
    4294967295u /* -1 */, 3294967297u /* -999999999 */,
};

// Text memory well below the driver's rows, in colour and monochrome
// attributes: four fields a row apart, the cells just outside them marked,
// so that a store one cell too far shows.
const uint16_t SEG = 0xB800, ROW = 160, FIRST_LAST = 20 * ROW + 2 * 40;
const uint16_t MARK = 0x1E2A;

void show_fields(const FieldCells& c, const FieldRow* rows, uint16_t n)
{
    for (uint16_t r = 0; r < n; ++r) {
        const uint16_t last = (uint16_t)(FIRST_LAST + r * ROW);
        far_wr16(far_addr(SEG, (uint16_t)(last + 2)), MARK);
        far_wr16(far_addr(SEG, (uint16_t)(last - 24)), MARK);
    }
    far_fields(far_addr(SEG, FIRST_LAST), &c, rows);
    for (uint16_t r = 0; r < n; ++r) {
        const uint16_t last = (uint16_t)(FIRST_LAST + r * ROW);
        out_printf("F %lx %u ", rows[r].v, (uint32_t)rows[r].is_signed);
        for (uint16_t i = 0; i < 14; ++i) {
            const uint16_t cell = far_rd16(far_addr(SEG, (uint16_t)(last - 24 + 2 * i)));
            out_printf("%x%c", (uint32_t)cell, i == 13 ? '\n' : ' ');
        }
    }
}

}  // namespace

void digits_run()
{
    const uint16_t attrs[2] = {0x4E00, 0x0700};
    for (uint16_t a : attrs) {
        const FieldCells c = {(uint16_t)(a + '0'), (uint16_t)(a + ' '), (uint16_t)(a + '.'), (uint16_t)(a + '-')};
        // Four fields at a time, as the display has them: two numbers,
        // each as a signed and as an unsigned number.
        const uint16_t n = sizeof NUMBERS / sizeof NUMBERS[0];
        for (uint16_t i = 0; i < n; i += 2) {
            const uint32_t w = i + 1 < n ? NUMBERS[i + 1] : NUMBERS[0];
            const FieldRow rows[4] = {
                {NUMBERS[i], 1, ROW}, {NUMBERS[i], 0, ROW}, {w, 1, ROW}, {w, 0, 0}};
            show_fields(c, rows, 4);
        }
    }
    for (uint32_t v : NUMBERS) {
        char text[11];
        dec10(text, v);
        text[10] = 0;
        out_printf("D %lx %s\n", v, text);
    }
}
