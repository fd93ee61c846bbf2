// PELLUMAR's installer: reads the command line and the element set, makes
// sure it can predict (a coprocessor, a near-Earth set, a station, a DOS
// date near the set's epoch), tells the satellite, the station and the next
// pass, hooks INT 63h, INT 08h and INT 21h and stays resident with the
// model. Every refusal ends before a vector is changed.
#include "orbit/pass.h"
#include "orbit/time.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/fpu.h"
#include "platform/vectors.h"
#include "predictor/options.h"
#include "predictor/keys.h"
#include "predictor/platform/keys_hook.h"
#include "predictor/rotor_work.h"
#include "predictor/platform/entries.h"
#include "predictor/startup.h"
#include "predictor/track.h"
#include "runtime/fmt.h"
#include "runtime/str.h"
#include "serial/serial.h"

// The element-set file's room: the program and its data must fit one segment
// with the rotor output linked in.
enum : uint16_t { SIG_AT = 10, SIG_LEN = 17, FILE_ROOM = 18000 };

static char text[FILE_ROOM + 1];
static char report[700];

// Exit statuses: 1 for every refusal but one; 2 when a copy is resident
// already, which a start-up file run twice takes as success.
enum : int { END_REFUSED = 1, END_RESIDENT = 2 };

static int refuse(const char* fmt, const char* a = "", const char* b = "", int status = END_REFUSED)
{
    out_str("PELLUMAR: ");
    out_printf(fmt, a, b);
    out_str("\n");
    return status;
}

static bool same(FarAddr a, FarAddr b, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i)
        if (far_rd8(far_add(a, i)) != far_rd8(far_add(b, i))) return false;
    return true;
}

// 0: no predictor behind INT 63h; 1: a copy of this program; 2: another.
static int resident_predictor()
{
    const FarAddr theirs = dos_getvec(VEC_PARTNER);
    const FarAddr ours = entry_addr(pm_isr63);
    if (!theirs.seg && !theirs.off) return 0;
    if (!same(far_add(theirs, SIG_AT), far_add(ours, SIG_AT), SIG_LEN)) return 0;
    return same(far_add(theirs, PM_MARK_AT), far_add(ours, PM_MARK_AT), sizeof PM_MARK - 1) ? 1 : 2;
}

// The BIOS count and the DOS date of one moment: read again when midnight
// came between.
static uint32_t now_ticks(int32_t* y, int32_t* mo, int32_t* d)
{
    for (;;) {
        const uint32_t before = bios_ticks();
        dos_date(y, mo, d);
        const uint32_t after = bios_ticks();
        if (after >= before) return after;
    }
}

// The rotor's words (rotor/options.h) taken out of the command line; the
// rest stays for pm_options_parse. False when one was refused (reported).
static bool rotor_words(int* argc, char** argv)
{
    rot_defaults(&pm_rot);
    int kept = 0, refused = 0;
    for (int i = 0; i < *argc; ++i) {
        const int16_t r = rot_option(&pm_rot, argv[i]);
        if (r == 2) argv[kept++] = argv[i];
        refused += r == 1;
    }
    *argc = kept;
    return refused == 0;
}

static const char* const proto_name[] = {"GS-232", "Easycomm II"};

int main(int argc, char** argv)
{
    out_str("Pellumar 1.0, orbit predictor for Sintrova\n");
    pm_options o;
    const char* bad = nullptr;
    if (!rotor_words(&argc, argv)) return 1;
    if (pm_options_parse(argc, argv, o, &bad) != PO_OK) {
        out_printf("Error in parameter: %s\n", bad);
        return 1;
    }
    if (o.help) {
        out_str(pm_help);
        keys_help();
        return 1;
    }
    switch (resident_predictor()) {
    case 1: return refuse("already resident", "", "", END_RESIDENT);
    case 2: return refuse("another predictor is resident behind INT 63h: take it out of the start-up first");
    default: break;
    }
    // Before the first floating-point instruction.
    if (!(equipment_word() & EQUIP_FPU))
        return refuse("no coprocessor: the orbit model needs an 80387 (or a 486DX or later)");
    fpu_mask_all();
    if (!o.tle) return refuse("no element-set file: give /tle=file");
    if (!o.have_lat || !o.have_lon) return refuse("no station: give /lat= and /lon= in degrees");
    if (o.lat_u < -90000000 || o.lat_u > 90000000 || o.lon_u < -180000000 || o.lon_u > 360000000 ||
        o.alt_m < -500 || o.alt_m > 9000)
        return refuse("station out of range: /lat= -90 to 90, /lon= -180 to 360 degrees, /alt= -500 to 9000 m");

    const int32_t n = read_file(o.tle, text, FILE_ROOM);
    if (n == -1) return refuse("cannot read %s: check the name given with /tle=", o.tle);
    if (n == -2) return refuse("%s is longer than 18000 bytes: keep the sets you need in a smaller file", o.tle);
    tle set;
    tle_error err;
    switch (tle_find(text, (uint32_t)n, o.sat[0] ? o.sat : nullptr, &set, &err)) {
    case TLE_FOUND: break;
    case TLE_MALFORMED: {
        out_printf("PELLUMAR: %s line %i: %s is wrong: fetch the element sets again\n", o.tle, err.line, err.field);
        return 1;
    }
    default:
        if (o.sat[0]) return refuse("satellite %s is not in %s: give /sat= a name or number the file holds", o.sat, o.tle);
        return refuse("no element set in %s: give /tle= a file of two-line element sets", o.tle);
    }
    const char* name = set.name[0] ? set.name : o.sat[0] ? o.sat : "the satellite";
    const int st = sgp4_init(&pm.model, &set);
    if (st == SGP4_DEEPSPACE)
        return refuse("%s has a period of 225 minutes or more (deep space), which this version does not predict", name);
    if (st != SGP4_OK) return refuse("the orbit model refuses %s: %s", name, sgp4_text(st));

    pm.epoch = tle_epoch(&set);
    pm.site.lat_deg = o.lat_u / 1e6;
    pm.site.lon_deg = o.lon_u / 1e6;
    pm.site.alt_m = o.alt_m;
    pm.min_el = o.el_u / 1e6;
    pm_period = o.pe;

    if (pm_rot.on) {
        if (rot_options_done(&pm_rot, 0)) return 1;
        const int port = pm_rot.com.port;
        if (ckMBBIOS(pm_rot.com.port)) {
            out_printf("PELLUMAR: no serial-BIOS extension on COM%i for the rotor: load SEREXT %i first\n", port, port);
            return 1;
        }
        comparams(&pm_rot.com);
    }

    int32_t y, mo, d;
    const uint32_t count = now_ticks(&y, &mo, &d);
    if (minutes_between(pm.epoch, jd_from_civil(y, mo, d, 0, 0, 0.0)) < -366.0 * 1440.0) {
        out_printf("PELLUMAR: the DOS date %i-%i-%i is more than a year before the element set's epoch: "
                   "set the DOS clock to UTC\n", y, mo, d);
        return 1;
    }
    irq_disable();
    pm_start(y, mo, d, count, -o.utc_s / 60.0 + o.dt_tenths / 600.0);
    irq_enable();
    const jdate now = jd_add_minutes(pm.epoch, pm.day0_min + count / TICKS_PER_MIN);
    pass next;
    const int found = pass_next(&pm.model, pm.epoch, &pm.site, now, pm.min_el, PASS_HORIZON_DAYS, &next);
    pm_report(report, &set, now, &pm.site, found, &next, pm.min_el);
    out_str(report);

    irq_disable();
    pm_chain08 = dos_getvec(VEC_PIT);
    pm_chain21 = dos_getvec(VEC_DOS);
    dos_setvec(VEC_PARTNER, entry_addr(pm_isr63));
    dos_setvec(VEC_DOS, entry_addr(pm_isr21));
    dos_setvec(VEC_PIT, entry_addr(pm_isr08));
    if (pm_period == 1) out_str("Resident: a range rate every tick while the satellite is up\n");
    else out_printf("Resident: a range rate every %u ticks while the satellite is up\n", pm_period);
    keys_install();
    dos_free_environment();
    if (!pm_rot.on) keep_resident(0);
    const rot_config& c = pm_rot.cfg;
    out_printf("Rotor: %s on COM%i, %i degrees%s\n", proto_name[c.proto], (int)pm_rot.com.port, c.range / 10,
               c.flip ? ", elevation to 180" : "");
    irq_disable();
    pm_rotor_start(bios_ticks());
    pm_rotor_port = pm_rot.com.port;   // from now on the work calls the rotor's
    irq_enable();
    keep_resident_optional(0);
}
