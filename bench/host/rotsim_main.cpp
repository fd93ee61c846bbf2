// The rotor simulator as a program of its own, for trying DOSBox or a
// tracking program by hand:
//   rotsim [--port N] [--easycomm] [--speed DEG_S] [--range 360|450]
//          [--scale F] [--silent] [--log FILE]
// Prints the port it listens on, then runs until interrupted; every 5
// seconds it prints where the antennas point.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/host/rotsim.h"
#include "bench/host/sim_main.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: rotsim [--port N] [--easycomm] [--speed DEG_S] [--range 360|450] "
                         "[--scale F] [--silent] [--log FILE]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    bench::RotSimOptions opt;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        bool has_next = i + 1 < argc;
        if (!std::strcmp(a, "--port") && has_next) opt.port = std::atoi(argv[++i]);
        else if (!std::strcmp(a, "--easycomm")) opt.proto = bench::RotProto::easycomm;
        else if (!std::strcmp(a, "--speed") && has_next) opt.speed = std::atof(argv[++i]);
        else if (!std::strcmp(a, "--range") && has_next) opt.range = std::atof(argv[++i]);
        else if (!std::strcmp(a, "--scale") && has_next) opt.time_scale = std::atof(argv[++i]);
        else if (!std::strcmp(a, "--silent")) opt.silent = true;
        else if (!std::strcmp(a, "--log") && has_next) opt.log_path = argv[++i];
        else return usage();
    }
    if (opt.speed <= 0 || (opt.range != 360 && opt.range != 450) || opt.time_scale <= 0) return usage();
    bench::RotSim sim(opt);
    return bench::serve_until_signal("rotsim", sim.listening(), sim.port(), opt.port, [&sim](int n) {
        if (n % 50) return;
        double az, el;
        sim.position(sim.now(), &az, &el);
        std::printf("%.1f s: az %.1f el %.1f\n", sim.now(), az, el);
        std::fflush(stdout);
    });
}
