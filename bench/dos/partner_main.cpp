// Partner, installer: loads the schedule file, hooks INT 63h (the entry
// with the signature) and the timer tick, and stays resident.
#include "bench/dos/partner.h"
#include "bench/platform/bench_dos.h"
#include "bench/platform/bench_isr.h"
#include "platform/tsr.h"
#include "platform/cpu.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/str.h"

// Reads a schedule of 8-byte values from the file named first on the command line, applies the
// options, then takes over two interrupt vectors and stays resident. The order matters: the check
// for an earlier copy comes first, and pt is complete before the timer vector points at
// bench_isr1C, whose tick work reads it. A failure ends the program with status 1 before a vector
// is touched.
enum : uint16_t { SIG_AT = 10, SIG_LEN = 17, CHUNK = 4096 };

// A partner is there when the INT 63h entry carries our own signature.
static int installed()
{
    // The bytes before SIG_AT are left out of the comparison: only bytes 10 to 26 of the two
    // entries must agree.
    FarAddr theirs = far_add(dos_getvec(VEC_PARTNER), SIG_AT);
    FarAddr ours = far_add(entry_addr(bench_isr63), SIG_AT);
    for (uint16_t i = 0; i < SIG_LEN; ++i)
        if (far_rd8(far_add(theirs, i)) != far_rd8(far_add(ours, i))) return 0;
    return 1;
}

// Reads exactly n bytes; 0 on a short file or an error.
static int read_all(int32_t h, uint8_t* dst, uint32_t n)
{
    while (n) {
        // A full schedule of 4000 values is 32,000 bytes: seven parts of 4096 and a last one of
        // 3328.
        uint16_t part = n > CHUNK ? (uint16_t)CHUNK : (uint16_t)n;
        if (file_read(h, dst, part) != part) return 0;
        dst += part;
        n -= part;
    }
    return 1;
}

static int load(const char* name)
{
    int32_t h = file_open_read(name);
    if (h < 0) {
        out_printf("PARTNER: cannot open %s\n", name);
        return 0;
    }
    uint16_t head[2];
    int ok = read_all(h, (uint8_t*)head, sizeof head);
    // Checked before the values are read, because pt.rate has room for PT_MAX of them and no more.
    if (ok && head[1] > PT_MAX) {
        out_printf("PARTNER: %u values, at most %u\n", (uint32_t)head[1], (uint32_t)PT_MAX);
        ok = 0;
    } else if (ok) {
        ok = read_all(h, &pt.rate[0][0], (uint32_t)head[1] * 8u);
        if (!ok) out_printf("PARTNER: %s is too short\n", name);
    } else {
        out_printf("PARTNER: %s is too short\n", name);
    }
    file_close(h);
    if (!ok) return 0;
    pt.period = head[0];
    pt.count = head[1];
    return 1;
}

int main(int argc, char** argv)
{
    if (installed()) {
        out_str("PARTNER: already resident\n");
        return 1;
    }
    // argv[0] is the first argument, not the program's name, so options are recognised only after
    // a file.
    if (argc > 0 && !load(argv[0])) return 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (str_eq(a, "/L") || str_eq(a, "/l")) {
            pt.loop = 1;
        } else if ((a[0] == '/') && (a[1] == 'B' || a[1] == 'b') && a[2] == '=' && dec_mod32(a + 3) > 0) {
            pt.text_period = (uint16_t)dec_mod32(a + 3);
        } else {
            out_printf("PARTNER: unknown option %s\n", a);
            return 1;
        }
    }
    pt.busy = pt.count || pt.text_period;
    irq_disable();
    // Saved before the vector changes: read afterwards, it would give our own entry as the one to
    // chain to.
    bench1C_chain = dos_getvec(VEC_TIMER);
    dos_setvec(VEC_PARTNER, entry_addr(bench_isr63));
    dos_setvec(VEC_TIMER, entry_addr(bench_isr1C));
    if (pt.count)
        out_printf("PARTNER: %u values every %u ticks%s\n", (uint32_t)pt.count, (uint32_t)pt.period,
                   pt.loop ? ", over and over" : "");
    else out_str("PARTNER: signature only\n");
    if (pt.text_period) out_printf("PARTNER: base-frequency text every %u ticks\n", (uint32_t)pt.text_period);
    keep_resident(0);
}
