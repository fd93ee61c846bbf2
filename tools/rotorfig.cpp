// rotorfig: the rotor output's pointing error over the catalogue's passes,
// for the rotor kinds a station has (360 degrees, 450 with the overlap,
// 360 with the flip), with the rotor turning at a set speed.
//
//   rotorfig [--speed DEG_S] [--min-move DEG] [--plan-step S] [--md FILE] [--check]
//
// --plan-step: seconds between the samples planned on (10, as PELLUMAR).
//
// Prints a table (also to FILE as markdown). With --check it ends with
// status 1 when a rotor line was malformed, or when a rotor with the flip
// made a full turn while following a pass (a pass that spans less than half
// a turn of azimuth, or its flipped image, always keeps clear of the stop;
// the overlap covers only a pass that fits within 90 degrees past north).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "rotor/codec.h"
#include "tools/rotorpass.h"

using namespace passmodel;

int main(int argc, char** argv)
{
    double speed = 6, min_move = 1;
    int plan_step = 10;
    const char* md = nullptr;
    bool check = false;
    for (int i = 1; i < argc; i++) {
        bool next = i + 1 < argc;
        if (!std::strcmp(argv[i], "--speed") && next) speed = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--min-move") && next) min_move = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--md") && next) md = argv[++i];
        else if (!std::strcmp(argv[i], "--plan-step") && next) plan_step = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--check")) check = true;
        else {
            std::fprintf(stderr, "usage: rotorfig [--speed DEG_S] [--min-move DEG] [--plan-step S] [--md FILE] [--check]\n");
            return 2;
        }
    }
    struct kind {
        const char* name;
        int16_t range;
        uint8_t flip;
    } kinds[] = {{"360", 3600, 0}, {"450 (overlap)", 4500, 0}, {"360 + flip", 3600, 1}};
    std::string out = "| pass | max el | rotor | plan | largest error (deg) | rms (deg) | texts | malformed | azimuth turned |\n"
                      "|---|---|---|---|---|---|---|---|---|\n";
    int bad = 0;
    for (const std::string& name : catalogue()) {
        pass ps = load_or_die(name);
        for (const kind& k : kinds) {
            rot_config c{};
            c.proto = ROT_GS232;
            c.flip = k.flip;
            c.range = k.range;
            c.min_move = (int16_t)std::lround(min_move * 10);
            c.pre_s = 60;
            c.speed = (int16_t)std::lround(speed * 10);
            rotorpass::result r = rotorpass::run(ps, c, speed, 0, 0, plan_step);
            char row[256];
            std::snprintf(row, sizeof row, "| %s | %.1f | %s | %s | %.1f (at %+.0f s) | %.2f | %d | %d | %.0f |\n",
                          name.c_str(), ps.max_el_deg, k.name, rotorpass::kind_name(r.plan.kind), r.max_err,
                          r.max_err_t, r.rms_err, r.texts, r.malformed, r.travel);
            out += row;
            if (r.malformed) bad++;
            if (k.flip && r.plan.kind == ROT_PLAN_TURN) bad++;
        }
    }
    std::printf("Rotor turning %.1f degrees a second, smallest move %.1f degrees, GS-232, planned on samples %d s apart,\n"
                "told once a second; error at every timer tick above the horizon.\n\n%s",
                speed, min_move, plan_step, out.c_str());
    if (md) {
        FILE* f = std::fopen(md, "w");
        if (!f) return 2;
        std::fputs(out.c_str(), f);
        std::fclose(f);
    }
    return check && bad ? 1 : 0;
}
