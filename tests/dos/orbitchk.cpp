// The orbit core's DOS build at work: one case of the model's verification
// set propagated, the ISS seen from the catalogue's station during its
// 87-degree pass, that pass found, and the instructions of one model
// evaluation with its look angles. Doubles are printed as their bits
// (high word, low word) for the host to compare with its own build.
#include <stdint.h>
#include "bench/platform/bench_dos.h"
#include "orbit/pass.h"
#include "orbit/tle.h"
#include "runtime/fmt.h"

static const char sets[] =
    "# the verification set's first case, and the kept ISS set\n"
    "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n"
    "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667\n"
    "ISS (ZARYA)\n"
    "1 25544U 98067A   22084.12316441  .00006730  00000+0  12782-3 0  9996\n"
    "2 25544  51.6446  32.9367 0004076 310.4490 170.3824 15.49536326332148\n";

static void put(const char* tag, const double* v, int n)
{
    out_printf("%s", tag);
    for (int i = 0; i < n; ++i) {
        uint32_t w[2];
        __builtin_memcpy(w, &v[i], 8);
        out_printf(" %x %x", w[1], w[0]);
    }
    out_printf("\n");
}

static int load(const char* want, tle* t, sgp4_model* m)
{
    tle_error e;
    int st = tle_find(sets, sizeof sets - 1, want, t, &e);
    if (st != TLE_FOUND) {
        out_printf("tle %s: %i line %i %s\n", want, st, e.line, st == TLE_MALFORMED ? e.field : "");
        return 1;
    }
    st = sgp4_init(m, t);
    if (st != SGP4_OK) {
        out_printf("sgp4 %s: %s\n", want, sgp4_text(st));
        return 1;
    }
    return 0;
}

int main()
{
    tle t;
    sgp4_model m;
    if (load("5", &t, &m)) return 1;
    static const double times[] = {0.0, 360.0, 2160.0, 4320.0};
    for (double tm : times) {
        double rv[6];
        int st = sgp4_at(&m, tm, rv, rv + 3);
        double row[7] = {tm, rv[0], rv[1], rv[2], rv[3], rv[4], rv[5]};
        if (st != SGP4_OK) out_printf("error %i\n", st);
        put("state", row, 7);
    }

    if (load("iss (zarya)", &t, &m)) return 1;
    jdate epoch = tle_epoch(&t);
    station graz = {47.0707, 15.4395, 360.0};
    // Seconds past the epoch: before the 87-degree pass, near its closest
    // approach, after it.
    static const double secs[] = {49000.0, 49347.3, 49600.0};
    for (double s : secs) {
        double r[3], v[3];
        look l;
        sgp4_at(&m, s / 60.0, r, v);
        observe(&graz, jd_add_minutes(epoch, s / 60.0), r, v, &l);
        double row[6] = {s, l.az_deg, l.el_deg, l.range_km, l.rate_kms, rate_over_c(&l)};
        put("look", row, 6);
    }

    pass p;
    uint32_t c0 = bench_cycles();
    int st = pass_next(&m, epoch, &graz, epoch, 70.0, 2.0, &p);
    uint32_t search = bench_cycles() - c0;
    double row[6] = {minutes_between(epoch, p.rise), minutes_between(epoch, p.culm),
                     minutes_between(epoch, p.set), p.max_el_deg, p.rise_az_deg, p.set_az_deg};
    out_printf("pass %i\n", st);
    put("pass", row, 6);

    // One evaluation: the model and the look angles. The fewest of a few
    // runs, so that a timer tick inside one does not count.
    uint32_t fewest = 0xFFFFFFFFu;
    for (int i = 0; i < 16; ++i) {
        double r[3], v[3];
        look l;
        double tm = 49347.3 / 60.0 + i / 1092.39;
        uint32_t c0 = bench_cycles();
        sgp4_at(&m, tm, r, v);
        observe(&graz, jd_add_minutes(epoch, tm), r, v, &l);
        uint32_t c = bench_cycles() - c0;
        if (c < fewest) fewest = c;
    }
    out_printf("cycles %lu\nsearch cycles %lu\n", fewest, search);
    return 0;
}
