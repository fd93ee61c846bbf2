// Cost of one work pass on the host, per kind of pass: between cycles,
// phases 1 to 19, phase 0 (band 2 computed, shown, sent), phase 20 (band 1
// likewise) and a pass that executes a command. The serial service behind
// INT 14h does nothing, so the figures are the driver's own work plus the
// simulated PC's fakes of the two DOS extended-error calls.
//
//   bench_pass [benchmark options]     Google Benchmark report
//   bench_pass --count KIND N          N passes of KIND (between, phases,
//                                      phase0, phase20, command) and nothing
//                                      else, for checks/count_pass.sh
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/commands.h"
#include "core/state.h"
#include "core/work.h"
#include "platform/host/pc.h"
#include "tests/support/state_reset.h"

// A station with the display on, both bands selected and a range rate in.
static void station()
{
    state_reset();
    pc::s.int14 = [](Regs&) {};
    st.screen = far_addr(0xB800, 0);
    st.dflag = 1;
    st.bflag = 2;
    const double rate = 1.5e-6;
    std::memcpy(st.rr_in, &rate, 8);
}

// The fake of DOS function 5D0Ah keeps every record it is given.
static void forget_xerror_log() { pc::s.dos.xerror_sets.clear(); }

enum Kind { BETWEEN, PHASES, PHASE0, PHASE20, COMMAND };

// Sets up the state for one pass of `kind` and runs it.
static inline void one_pass(Kind kind, uint8_t code)
{
    switch (kind) {
    case BETWEEN:
        break;                                 // icount stays below interval
    case PHASES:
        if (st.upd_phase >= 20 || st.upd_phase == 0) st.upd_phase = 1;
        break;
    case PHASE0:
        st.upd_phase = 0;
        break;
    case PHASE20:
        st.upd_phase = 20;
        st.icount = st.interval;
        break;
    case COMMAND:
        st.upd_command = code;
        st.upd_phase = 5;                      // the pass then runs phase 5
        break;
    }
    sintrova_work();
}

static void prepare(Kind kind)
{
    station();
    st.icount = kind == BETWEEN ? 0 : st.interval;
    std::memcpy(st.bf_str, "145000000", 10);
    st.bf_len = 10;
}

static void run_bench(benchmark::State& state, Kind kind, uint8_t code)
{
    prepare(kind);
    uint32_t n = 0;
    for (auto _ : state) {
        one_pass(kind, code);
        if (++n == 1u << 16) {
            state.PauseTiming();
            forget_xerror_log();
            n = 0;
            state.ResumeTiming();
        }
    }
    forget_xerror_log();
}

static void BM_PassBetweenCycles(benchmark::State& s) { run_bench(s, BETWEEN, 0); }
static void BM_PassPhases1to19(benchmark::State& s) { run_bench(s, PHASES, 0); }
static void BM_PassPhase0(benchmark::State& s) { run_bench(s, PHASE0, 0); }
static void BM_PassPhase20(benchmark::State& s) { run_bench(s, PHASE20, 0); }
static void BM_PassCommand(benchmark::State& s) { run_bench(s, COMMAND, (uint8_t)s.range(0)); }

BENCHMARK(BM_PassBetweenCycles);
BENCHMARK(BM_PassPhases1to19);
BENCHMARK(BM_PassPhase0);
BENCHMARK(BM_PassPhase20);
BENCHMARK(BM_PassCommand)->Arg(CMD_UP_100)->Arg(CMD_TOGGLE_UPDATE)->Arg(CMD_SET_BASE_FREQ)->Arg(CMD_FORCE_A);

static int count_passes(const char* kind_name, long n)
{
    const char* names[] = {"between", "phases", "phase0", "phase20", "command"};
    for (int k = 0; k < 5; ++k) {
        if (std::strcmp(kind_name, names[k]) != 0) continue;
        Kind kind = (Kind)k;
        prepare(kind);
        for (long i = 0; i < n; ++i) {
            one_pass(kind, CMD_UP_100);
            if ((i & 0xFFFF) == 0xFFFF) forget_xerror_log();
        }
        return 0;
    }
    std::fprintf(stderr, "unknown kind %s\n", kind_name);
    return 2;
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0) return count_passes(argv[2], std::atol(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
