// The transceiver simulator as a program of its own, for the demo and for
// trying DOSBox by hand:
//   trxsim --port N --log FILE [--silent|--long|--drop-after N]
// Prints the port it listens on, then runs until interrupted.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/host/sim_main.h"
#include "bench/host/trxsim.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: trxsim [--port N] [--log FILE] [--silent|--long|--drop-after N]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    bench::TrxSimOptions opt;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        bool has_next = i + 1 < argc;
        if (!std::strcmp(a, "--port") && has_next) opt.port = std::atoi(argv[++i]);
        else if (!std::strcmp(a, "--log") && has_next) opt.log_path = argv[++i];
        else if (!std::strcmp(a, "--silent")) opt.mode = bench::TrxMode::silent;
        else if (!std::strcmp(a, "--long")) opt.mode = bench::TrxMode::long_answer;
        else if (!std::strcmp(a, "--drop-after") && has_next) opt.drop_after = std::atoi(argv[++i]);
        else return usage();
    }
    bench::TrxSim sim(opt);
    return bench::serve_until_signal("trxsim", sim.listening(), sim.port(), opt.port);
}
