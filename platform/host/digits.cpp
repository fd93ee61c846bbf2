/*
 * Writes numbers digit by digit from the right, into far 16-bit cells with separators or into a
 * plain char buffer.
 */
#include "platform/digits.h"

void far_fields(FarAddr last, const FieldCells* c, const FieldRow* rows)
{
    // Cell offsets from the last back to the first, separators skipped.
    static const uint8_t back[10] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 11};
    // A row's next is added to the offset to reach the following row; zero ends the table once
    // that row is drawn.
    for (const FieldRow* r = rows;; last = far_add(last, r++->next)) {
        far_wr16(far_add(last, (uint16_t)-6), c->sep);
        far_wr16(far_add(last, (uint16_t)-14), c->sep);
        const bool negative = r->is_signed && (int32_t)r->v < 0;
        // Unsigned negation gives 80000000h its magnitude too, 2147483648.
        uint32_t v = negative ? 0u - r->v : r->v;
        uint16_t i = 0;
        do {
            far_wr16(far_add(last, (uint16_t)(0 - 2 * back[i++])), (uint16_t)(c->zero + v % 10));
            v /= 10;
        } while (v && i < 10);
        for (uint16_t next = negative ? c->minus : c->fill; i < 10; ++i, next = c->fill)
            far_wr16(far_add(last, (uint16_t)(0 - 2 * back[i])), next);
        if (!r->next) break;
    }
}

void dec10(char* out, uint32_t v)
{
    for (int i = 9; i >= 0; --i, v /= 10) out[i] = (char)('0' + v % 10);
}
