// SVCRACE: the service interrupt's range-rate delivery under the races and
// the addresses that a kind emulator hides. It puts the driver's own INT 64h
// handler on the vector (and gives the old vector back at the end); the
// bench's partner, loaded before, delivers from its timer hook at every
// tick, so deliveries land in the middle of what this program does:
//
//   SVCRACE NEST n   n calls of function 03h from the foreground with known
//                    registers; prints how many came back changed
//   SVCRACE TEAR n   n copies of rr_in by the Doppler computation; prints
//                    how many were neither of the partner's two values
//   SVCRACE EDGE     function 03h with DS:DX at the last bytes of a segment;
//                    prints how many of the copies differ from the bytes a
//                    byte-wise copy wrapping at the segment end reads
//
// Each prints one line, "NAME bad=N of=M", and ends with status 0.
#include "core/doppler.h"
#include "core/state.h"
#include "platform/cpu.h"
#include "platform/farmem.h"
#include "platform/services.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/str.h"

// The partner's two values, alternating: they differ in every byte, so a
// copy made of parts of both matches neither.
static const uint8_t RATE_A[8] = {0x54, 0xE4, 0x10, 0x71, 0x73, 0x2A, 0xB9, 0x3E};   // 1.5e-6
static const uint8_t RATE_B[8] = {0xF1, 0x68, 0xE3, 0x88, 0xB5, 0xF8, 0x04, 0x3F};   // about 4e-5
static uint8_t rate[8];

extern "C" char isr64[];   // the driver's service interrupt, linked in

static bool same8(const uint8_t* a, const uint8_t* b)
{
    for (int i = 0; i < 8; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

static uint32_t nest(uint32_t n)
{
    uint32_t bad = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Regs r = {};
        r.ax = 0x0300;
        r.bx = (uint16_t)(0xB000 + i);
        r.cx = (uint16_t)(0xC000 + i);
        r.dx = (uint16_t)(uint32_t)rate;
        r.si = (uint16_t)(0x5000 + i);
        r.di = (uint16_t)(0xD000 + i);
        r.bp = (uint16_t)(0x8000 + i);
        r.ds = my_segment();
        r.es = (uint16_t)(0x0E00 + (i & 0xFF));
        const Regs want = r;
        int64(r);
        if (r.ax != want.ax || r.bx != want.bx || r.cx != want.cx || r.dx != want.dx || r.si != want.si ||
            r.di != want.di || r.bp != want.bp || r.ds != want.ds || r.es != want.es)
            ++bad;
    }
    return bad;
}

static uint32_t tear(uint32_t n)
{
    uint32_t bad = 0;
    st.numcoflag = 1;
    st.base_freq[BAND2] = 435000000;
    // Counted from the partner's first delivery to this copy of the handler.
    bool delivered = false;
    for (uint32_t i = 0; i < n; ++i) {
        calc_doppler(BAND2);
        bool whole = same8(st.range_rate, RATE_A) || same8(st.range_rate, RATE_B);
        if (whole) delivered = true;
        else if (delivered) ++bad;
    }
    return bad;
}

// The 8 bytes at seg:off, offsets wrapping at the segment end, as a caller
// that reads them byte by byte sees them. The byte just past the segment's
// end in linear memory is given another value, so a copy that runs on
// linearly (as a word move at FFFFh does in an emulator) is told apart.
static uint32_t edge()
{
    const uint16_t seg = (uint16_t)(my_segment() + 0x1000);   // our own block
    const uint16_t offs[4] = {0xFFF9, 0xFFFB, 0xFFFD, 0xFFFF};
    uint32_t bad = 0;
    for (uint16_t k = 0; k < 4; ++k) {
        uint8_t want[8];
        for (uint16_t i = 0; i < 8; ++i) {
            want[i] = (uint8_t)(0x11 * (i + 1) + k);
            far_wr8(far_addr(seg, (uint16_t)(offs[k] + i)), want[i]);
        }
        far_wr8(far_addr((uint16_t)(seg + 0x1000), 0), 0xEE);
        far_wr8(far_addr((uint16_t)(seg + 0x1000), 1), 0xEE);
        Regs r = {};
        r.ax = 0x0300;
        r.ds = seg;
        r.dx = offs[k];
        int64(r);
        if (!same8(st.rr_in, want)) ++bad;
    }
    return bad;
}

int main(int argc, char** argv)
{
    if (argc < 1) {
        out_str("SVCRACE: NEST n, TEAR n or EDGE\n");
        return 1;
    }
    for (int i = 0; i < 8; ++i) rate[i] = RATE_A[i];
    uint32_t n = argc > 1 ? dec_mod32(argv[1]) : 4;
    const FarAddr old = vec_read(VEC_SERVICE);
    irq_disable();
    vec_write(VEC_SERVICE, far_of(my_segment(), isr64));
    irq_enable();

    uint32_t bad = 0;
    const char* name = argv[0];
    if (str_eq(name, "NEST")) bad = nest(n);
    else if (str_eq(name, "TEAR")) bad = tear(n);
    else if (str_eq(name, "EDGE")) { bad = edge(); n = 4; }

    irq_disable();
    vec_write(VEC_SERVICE, old);
    irq_enable();
    out_printf("%s bad=%lu of=%lu\n", name, (unsigned long)bad, (unsigned long)n);
    return 0;
}
