#include "tests/dos/selfcheck_run.h"
#include "core/doppler.h"
#include "core/softmul.h"
#include "core/state.h"
#include "platform/vectors.h"
#include "resident/fpvec.h"
#include "runtime/fmt.h"
#include "tests/dos/doppler_cases.h"
#include "tests/dos/fpu_probe.h"
#include "runtime/str.h"

namespace {

// The estimator from a fresh start on band 2 (435 MHz), computations 100
// ticks apart: the raw shift steps from -100 to -140 Hz, holds, then
// steps to -230 Hz.
struct example_step {
    uint32_t tcount;
    uint32_t hi, lo;   // a rate half a hertz beyond the raw shift on 435 MHz
};
constexpr example_step example[] = {
    {120, 0x3E8F0248u, 0xCD3B111Au},   // raw -100
    {220, 0x3E95ACE6u, 0x78882C6Fu},   // raw -140
    {320, 0x3E95ACE6u, 0x78882C6Fu},
    {420, 0x3E95ACE6u, 0x78882C6Fu},
    {520, 0x3EA1C7ADu, 0x906C0E95u},   // raw -230
    {620, 0x3EA1C7ADu, 0x906C0E95u},
};

char path_letter(uint8_t coproc) { return coproc ? 'X' : 'S'; }

// Computations after which the interrupted program's coprocessor state
// (control, status and tag words, the eight registers) was not as it left it.
uint16_t fpu_disturbed;

void shift_line(uint8_t coproc, uint32_t hz, uint32_t hi, uint32_t lo)
{
    st.base_freq[0] = hz;
    rate_bytes(hi, lo, st.rr_in);
    uint8_t before[108], after[108];
    fpu_probe_load();
    fpu_probe_dump(before);
    int16_t s = calc_doppler(BAND1);
    fpu_probe_dump(after);
    // Bytes 6..13 are the last instruction and operand addresses.
    if (!mem_eq(before, after, 6) || !mem_eq(before + 14, after + 14, 80)) ++fpu_disturbed;
    out_printf("%c %lu %x %x %i\n", path_letter(coproc), hz, hi, lo, (int32_t)s);
}

// A double-precision multiply (the emulator's coprocessor) may round such
// a product up to the next whole number; the software path is exact.
bool near_whole(uint32_t hz, uint32_t hi, uint32_t lo)
{
    uint8_t rate[8];
    rate_bytes(hi, lo, rate);
    uint32_t whole, frac;
    return soft_product(hz, rate, &whole, &frac) && frac >= 0xFFFFF000u;
}

void run_path(uint8_t coproc)
{
    st.numcoflag = coproc;
    st.rr_flag = 0;
    for (const dopcase& c : dop_edges)
        if (!coproc || !c.edge) shift_line(coproc, c.hz, c.hi, c.lo);

    dop_prng g;
    for (uint16_t i = 0; i < DOP_RANDOM_CASES; ++i) {
        uint32_t hz, hi, lo;
        dop_random(g, &hz, &hi, &lo);
        if (!coproc || !near_whole(hz, hi, lo)) shift_line(coproc, hz, hi, lo);
    }

    // The estimator from a fresh start.
    st.base_freq[1] = 435000000u;
    st.lastdoppler[1] = 0;
    st.doppler[1] = 0;
    st.dop_delta[1] = 0;
    st.dop_ticks[1] = 36;
    st.dop_mark[1] = 0;
    st.tick_mark[1] = 0;
    for (const example_step& e : example) {
        st.tcount = e.tcount;
        rate_bytes(e.hi, e.lo, st.rr_in);
        calc(BAND2);
        out_printf("C %c %lu %li %lu\n", path_letter(coproc), e.tcount, st.doppler[1], st.freq[1]);
    }
}

}  // namespace

void selfcheck_run()
{
    // Our own support is whatever the vectors hold at the start. Then a
    // "foreground program" puts its own on 34h..3Eh: every computation
    // must hand the set back as it found it.
    save_my_fpvec();
    FarAddr original[12], before[12];
    uint8_t nums[12];
    for (uint8_t i = 0; i < 12; ++i) {
        nums[i] = i == 0 ? (uint8_t)VEC_NMI : (uint8_t)(VEC_FP_FIRST + i - 1);
        original[i] = vec_read(nums[i]);
    }
    for (uint8_t i = 1; i < 12; ++i) vec_write(nums[i], far_addr(0x1111, (uint16_t)(i * 4)));
    for (uint8_t i = 0; i < 12; ++i) before[i] = vec_read(nums[i]);

    fpu_disturbed = 0;
    run_path(0);
    run_path(1);

    uint16_t changed = 0;
    for (uint8_t i = 0; i < 12; ++i) {
        FarAddr now = vec_read(nums[i]);
        changed += now.seg != before[i].seg || now.off != before[i].off;
        vec_write(nums[i], original[i]);
    }
    out_printf("vectors changed %u\n", (uint32_t)changed);
    out_printf("coprocessor state disturbed %u\n", (uint32_t)fpu_disturbed);
    out_printf("end\n");
}
