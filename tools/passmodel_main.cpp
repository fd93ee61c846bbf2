// passmodel: writes the partner's schedule file and the per-tick truth of
// one pass, for the bench or for a look at the numbers.
//
//   passmodel [--alt KM] [--maxel DEG] [--period TICKS] [--from S] [--to S]
//             [--f1 HZ] [--f2 HZ] [--schedule FILE] [--truth FILE]
//
// --from/--to are seconds from closest approach (default: horizon to
// horizon); tick 0, and the first delivery, fall at --from.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "tools/passmodel.h"

using namespace passmodel;

int main(int argc, char** argv)
{
    pass_params p;
    double f1 = 145900000.0, f2 = 435300000.0;
    double from = NAN, to = NAN;
    long period = 18;
    std::string schedule, truth;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto num = [&](double& out) {
            if (!v) return false;
            out = std::atof(v);
            ++i;
            return true;
        };
        bool ok = true;
        double d;
        if (a == "--alt") ok = num(p.alt_km);
        else if (a == "--maxel") ok = num(p.max_el_deg);
        else if (a == "--f1") ok = num(f1);
        else if (a == "--f2") ok = num(f2);
        else if (a == "--from") ok = num(from);
        else if (a == "--to") ok = num(to);
        else if (a == "--period") { ok = num(d); period = (long)d; }
        else if (a == "--schedule" && v) { schedule = v; ++i; }
        else if (a == "--truth" && v) { truth = v; ++i; }
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: passmodel [--alt KM] [--maxel DEG] [--period TICKS] [--from S] [--to S]\n"
                                 "                 [--f1 HZ] [--f2 HZ] [--schedule FILE] [--truth FILE]\n");
            return 2;
        }
    }
    if (p.max_el_deg <= 0 || p.max_el_deg > 90 || p.alt_km <= 0 || period < 1 || period > 65535) {
        std::fprintf(stderr, "passmodel: altitude > 0, 0 < elevation <= 90, 1 <= period <= 65535\n");
        return 2;
    }
    pass ps = make_pass(p);
    if (std::isnan(from)) from = rise_s(ps) - ps.p.tca_s;
    if (std::isnan(to)) to = set_s(ps) - ps.p.tca_s;
    double t0 = ps.p.tca_s + from;
    int64_t nticks = (int64_t)std::floor((to - from) * TICKS_PER_S) + 1;
    if (nticks < 1) {
        std::fprintf(stderr, "passmodel: --to must not lie before --from\n");
        return 2;
    }
    int64_t count = (nticks + period - 1) / period;
    if (count > 65535) {
        std::fprintf(stderr, "passmodel: more than 65535 deliveries; use a longer period\n");
        return 2;
    }
    if (!schedule.empty() &&
        !write_schedule(schedule, (uint16_t)period, schedule_values(ps, t0, (uint16_t)period, (uint16_t)count))) {
        std::perror(schedule.c_str());
        return 1;
    }
    if (!truth.empty() && !write_truth(truth, ps, t0, nticks, f1, f2)) {
        std::perror(truth.c_str());
        return 1;
    }
    std::printf("pass: %.0f km, max elevation %.1f deg, horizon to horizon %.0f s, %lld ticks from %+.1f s, %lld deliveries\n",
                p.alt_km, p.max_el_deg, set_s(ps) - rise_s(ps), (long long)nticks, from, (long long)count);
    return 0;
}
