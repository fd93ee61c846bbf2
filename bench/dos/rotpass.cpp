// ROTPASS: the rotor output's DOS build on a pass: the rotor core plans the
// pass and follows it through the serial layer and the serial-BIOS
// extension on the rotor's port, as the predictor's work would, and counts
// the cycles of each planning step and each rotor turn.
//
//   ROTPASS file port log
//
// The file (made on the host, little-endian): the rotor settings (uint8
// command set, uint8 flip, int16 range, smallest move, pointing elevation,
// pre-positioning seconds, speed, uint8 park, int16 park azimuth and
// elevation), then uint16 n and n planning samples, then uint16 m and m
// samples one a second (each int32 seconds, int16 azimuth, int16
// elevation, tenths). Pass time runs with the BIOS tick count, 18.2065
// ticks a second from the first one-second sample on; each new second is
// one rotor turn. Each text a turn handed to the extension goes to the log
// file as a line "t text" (t: the turn's pass second) when the pass is
// over. It prints
//   "plan: steps S, cycles largest A, all B; kind K"
//   "turns: T, cycles largest C, all D; answers N, bad lines L"
// Exit status 1 for a bad file or command line, 2 when nothing serves the
// port's extension functions.
#include "bench/platform/bench_dos.h"
#include "platform/tsr.h"
#include "rotor/link.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "serial/serial.h"

enum : uint16_t { MAX_PLAN = 400, MAX_FOLLOW = 1600, LOG_BYTES = 24000 };

static rot_config cfg;
static rot_sample plan_s[MAX_PLAN], follow_s[MAX_FOLLOW];
static uint16_t nplan, nfollow;
static rot_planner planner;
static rot_follow follower;
static rot_link link;

static char logbuf[LOG_BYTES];
static uint16_t loglen;

// "t text" and CR LF into the log, the text's own line end left out.
static void log_text(int32_t t, const char* text, uint16_t n)
{
    char num[12];
    uint16_t k = itoa10(t, num);
    if (loglen + k + n + 3 > LOG_BYTES) return;
    for (uint16_t i = 0; i < k; i++) logbuf[loglen++] = num[i];
    logbuf[loglen++] = ' ';
    for (uint16_t i = 0; i < n; i++)
        if (text[i] != '\r' && text[i] != '\n') logbuf[loglen++] = text[i];
    logbuf[loglen++] = '\r';
    logbuf[loglen++] = '\n';
}

static int32_t fh;
static bool ok = true;

static void get(void* p, uint16_t n)
{
    if (ok && file_read(fh, p, n) != n) ok = false;
}
static uint8_t get8()
{
    uint8_t v = 0;
    get(&v, 1);
    return v;
}
static int16_t get16()
{
    int16_t v = 0;
    get(&v, 2);
    return v;
}

static uint16_t get_samples(rot_sample* s, uint16_t max)
{
    uint16_t n = (uint16_t)get16();
    if (n > max) {
        ok = false;
        return 0;
    }
    for (uint16_t i = 0; i < n && ok; i++) {
        get(&s[i].t, 4);
        s[i].az = get16();
        s[i].el = get16();
    }
    return n;
}

static bool load(const char* name)
{
    fh = file_open_read(name);
    if (fh < 0) return false;
    cfg.proto = get8();
    cfg.flip = get8();
    cfg.range = get16();
    cfg.min_move = get16();
    cfg.point_el = get16();
    cfg.pre_s = get16();
    cfg.speed = get16();
    cfg.park = get8();
    cfg.park_az = get16();
    cfg.park_el = get16();
    nplan = get_samples(plan_s, MAX_PLAN);
    nfollow = get_samples(follow_s, MAX_FOLLOW);
    file_close(fh);
    return ok && nplan && nfollow;
}

int main(int argc, char** argv)
{
    if (argc != 3 || !load(argv[0])) {
        out_printf("ROTPASS: usage: ROTPASS file port log (a file made by the host's rotor tools)\n");
        return 1;
    }
    int16_t port = (int16_t)dec_mod32(argv[1]);
    if (ckMBBIOS(port)) {
        out_printf("ROTPASS: no serial-BIOS extension on COM%i\n", (int)port);
        return 2;
    }
    com_params line = {(uint8_t)port, 9600, 'N', 8, 1};
    comparams(&line);

    uint32_t steps = 0, plan_max = 0, plan_all = 0;
    if (rot_plan_begin(&planner, &cfg, plan_s, nplan, 0, 0)) {
        out_printf("ROTPASS: the pass stays below the pointing elevation\n");
        return 1;
    }
    for (;;) {
        uint32_t c0 = bench_cycles();
        int more = rot_plan_step(&planner);
        uint32_t c = bench_cycles() - c0;
        steps++;
        plan_all += c;
        if (c > plan_max) plan_max = c;
        if (!more) break;
    }
    rot_follow_start(&follower, &planner.best);
    rot_link_start(&link, port, 5);

    uint32_t turns = 0, turn_max = 0, turn_all = 0;
    uint32_t t0 = bios_ticks();
    uint16_t next = 0;
    while (next < nfollow) {
        // the one-second sample whose time has come: tick * 10000 / 182065
        uint32_t ticks = bios_ticks() - t0;
        uint32_t k = ticks * 10000u / 182065u;   // fits 32 bits for 400,000 ticks
        if (k < next) continue;
        const rot_sample& x = follow_s[next++];
        uint8_t had_sent = follower.have_sent;
        int16_t sent_az = follower.sent_az, sent_el = follower.sent_el;
        uint32_t c0 = bench_cycles();
        rot_link_work(&link, &follower, &cfg, x.t, x.az, x.el);
        uint32_t c = bench_cycles() - c0;
        if (follower.have_sent && (!had_sent || follower.sent_az != sent_az || follower.sent_el != sent_el)) {
            char t[ROT_TEXT_MAX];
            log_text(x.t, t, rot_point_text(cfg.proto, follower.sent_az, follower.sent_el, t));
        }
        turns++;
        turn_all += c;
        if (c > turn_max) turn_max = c;
    }
    int32_t lh = file_create(argv[2]);
    if (lh >= 0) {
        file_write(lh, logbuf, loglen);
        file_close(lh);
    }
    out_printf("plan: steps %lu, cycles largest %lu, all %lu; kind %i\n", steps, plan_max, plan_all,
               (int)planner.best.kind);
    out_printf("turns: %lu, cycles largest %lu, all %lu; answers %u, bad lines %u\n", turns, turn_max, turn_all,
               (unsigned)link.answers, (unsigned)link.bad_lines);
    return 0;
}
