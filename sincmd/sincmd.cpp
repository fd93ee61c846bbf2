/*
 * Parses the whole command line into an array, looks for the driver, then runs the commands in
 * order. Running one posts a code, or the text of a frequency, waits for the driver to clear its
 * upd_command field and prints what the driver's fields hold afterwards. The flag `readable`, set
 * from drv_find before the first command runs, decides whether that wait and those reads happen. A
 * command that fails does not stop the ones after it; it only turns the exit status to 1.
 */
#include "sincmd/sincmd.h"
#include "core/basefreq.h"
#include "core/commands.h"
#include "runtime/fmt.h"
#include "runtime/slot.h"
#include "runtime/str.h"
#include "sincmd/driver.h"
#include "sincmd/words.h"

namespace {

enum : int { END_OK = 0, END_FAILED = 1 };
// Counts commands, not arguments: 16 commands with a value each fill 32 arguments.
enum { MAX_CMDS = 16 };

// While false, a posted command counts as taken without a wait.
bool readable;   // the driver's state can be read back

uint16_t rd16(FarAddr a) { return far_rd16(a); }

void show_offsets()
{
    // The cast restores the sign: a stored FFFFFD74h prints as -652, not 4294966644.
    out_printf("Offsets are now %li Hz (band 1) and %li Hz (band 2)\n",
               (int32_t)far_rd32(DRV_BAND32(offset, 0)), (int32_t)far_rd32(DRV_BAND32(offset, 1)));
}

void show_update()
{
    // uflag is tested first, so with both flags set the mode reads "continuous".
    const char* mode = rd16(DRV_FIELD(uflag)) ? "continuous" : rd16(DRV_FIELD(osflag)) ? "on request" : "off";
    out_printf("Updating is now %s\n", mode);
}

void show_bands()
{
    static const char* const bands[4] = {"band 1", "band 2", "both bands", "neither band"};
    // The mask keeps the index inside the four names whatever the field holds: FFFFh gives 3,
    // "neither band".
    out_printf("Updated: %s\n", bands[rd16(DRV_FIELD(bflag)) & 3]);
}

// What the driver's state says after the command `code`.
void show_state(uint8_t code)
{
    // Codes without a case, such as those of FORCE A to D, print nothing beyond the "Posted" line.
    switch (code) {
    case CMD_DOWN_10: case CMD_UP_10: case CMD_DOWN_100: case CMD_UP_100:
    case CMD_DOWN_1000: case CMD_UP_1000: case CMD_CLEAR_OFFSET:
        show_offsets();
        break;
    case CMD_TOGGLE_DISPLAY_BAND:
        out_printf("Band %u is now shown\n", (unsigned)(rd16(DRV_FIELD(d_bnd)) + 1));
        break;
    case CMD_RESYNC_BAND1: case CMD_RESYNC_BAND2: {
        const uint16_t b = code == CMD_RESYNC_BAND1 ? 0 : 1;
        out_printf("Band %u is now %lu Hz\n", (unsigned)(b + 1), far_rd32(DRV_BAND32(freq, b)));
        break;
    }
    case CMD_DISPLAY_ON: case CMD_DISPLAY_OFF:
        out_printf("The display is now %s\n", rd16(DRV_FIELD(dflag)) ? "on" : "off");
        break;
    case CMD_TOGGLE_UPDATE: case CMD_TOGGLE_OS:
        show_update();
        break;
    case CMD_TOGGLE_INVERT:
        out_printf("Inverted tuning is now %s\n", rd16(DRV_FIELD(invflag)) ? "on" : "off");
        show_bands();
        break;
    case CMD_UPDATE_BAND1: case CMD_UPDATE_BAND2: case CMD_UPDATE_BOTH: case CMD_NEXT_UPDATE_BAND:
        show_bands();
        break;
    case CMD_FORCE_OS:
        // Only an update on request is forced by it.
        if (!rd16(DRV_FIELD(osflag))) out_printf("Updating is not on request, so nothing was sent: UPDATE REQUEST first\n");
        break;
    default:
        break;
    }
}

void posted(const sc_cmd& c, uint8_t code)
{
    out_printf("Posted %s%s%s (code %xh)\n", c.word, c.value ? " " : "", c.value ? c.value : "", (unsigned)code);
}

// Where the state can be read, waits for the driver to take what was
// posted; says so when it does not.
bool taken()
{
    // The test of `readable` must come first: it keeps slot_cleared off a driver whose state
    // cannot be read. True then means posted, not confirmed.
    if (!readable || slot_cleared(DRV_FIELD(upd_command))) return true;
    out_printf("SINCMD: Sintrova did not take the command within a second (it stays posted): "
               "end what keeps DOS busy and it is taken\n");
    return false;
}

// Posts a code and waits for the driver to take it.
bool post(const sc_cmd& c, uint8_t code)
{
    if (!drv_post(code)) {
        out_printf("SINCMD: %s %s cannot be posted to this Sintrova: use the SINCMD of its package\n", c.word,
                   c.value ? c.value : "");
        return false;
    }
    // Printed before the wait, so the operator sees what was posted even when the driver does not
    // take it.
    posted(c, code);
    return taken();
}

// Continuous, off or on request, through the two toggles the driver has.
bool set_update(const sc_cmd& c)
{
    // A toggle only flips a mode, so without the present flags it could switch the wrong way.
    if (!readable) {
        out_printf("SINCMD: UPDATE %s needs the driver's state, which this Sintrova does not show: "
                   "use TOGGLE UPDATE or TOGGLE REQUEST\n", c.value);
        return false;
    }
    // Read when the command runs, not when it is parsed, so the choice sees what earlier commands
    // on the same line changed.
    const bool u = rd16(DRV_FIELD(uflag)) != 0, o = rd16(DRV_FIELD(osflag)) != 0;
    uint8_t code = 0;
    if (c.op == SC_UPDATE_ON && !u) code = CMD_TOGGLE_UPDATE;          // from off or on request
    // With uflag 0 and osflag 1, OFF sends CMD_TOGGLE_OS; with both 0 the code stays 0, which
    // means nothing to post and counts as success.
    if (c.op == SC_UPDATE_OFF) code = u ? CMD_TOGGLE_UPDATE : o ? CMD_TOGGLE_OS : 0;
    if (c.op == SC_UPDATE_REQUEST && !o) code = CMD_TOGGLE_OS;       // from off or continuous
    if (!code) {
        out_printf("Updating is already %s\n", u ? "continuous" : o ? "on request" : "off");
        return true;
    }
    if (!post(c, code)) return false;
    show_update();
    return true;
}

// A new base frequency for the shown band, refused here when the driver
// would refuse it, so that the operator hears why.
bool set_freq(const sc_cmd& c)
{
    uint16_t b = 0;
    uint32_t if_hz = 0;
    int32_t if_offset = 0;
    // Otherwise the IF and its offset stay 0 and the check has only the typed frequency to go by.
    if (readable) {
        b = rd16(DRV_FIELD(d_bnd)) ? 1 : 0;
        if_hz = far_rd32(DRV_BAND32(IF, b));
        if_offset = (int32_t)far_rd32(DRV_BAND32(IF_offset, b));
    }
    if (!base_ok(c.hz, if_hz, if_offset)) {
        out_printf("SINCMD: %s Hz is refused as a base frequency: give one from %lu to %lu Hz%s\n", c.value,
                   (uint32_t)(SHIFT_ROOM + 1u), (uint32_t)(0xFFFFFFFFu - SHIFT_ROOM),
                   if_hz || if_offset ? " whose frequency sent with the band's IF lies there too" : "");
        return false;
    }
    // The driver gets the typed digits; c.hz serves the check above and the comparison below.
    drv_post_text(c.value);
    posted(c, CMD_SET_BASE_FREQ);
    if (!taken()) return false;
    if (!readable) return true;
    // Read only after the driver took the command, since before that the field could still hold
    // the old value. A result other than the requested number makes the command fail.
    const uint32_t now = far_rd32(DRV_BAND32(base_freq, b));
    out_printf("Base frequency %u is now %lu\n", (unsigned)(b + 1), now);
    return now == c.hz;
}

bool run(const sc_cmd& c)
{
    switch (c.op) {
    case SC_FREQ:
        return set_freq(c);
    case SC_UPDATE_ON: case SC_UPDATE_OFF: case SC_UPDATE_REQUEST:
        return set_update(c);
    default:
        if (!post(c, c.code)) return false;
        if (readable) show_state(c.code);
        return true;
    }
}

// argv holds no program name here, so argc 0 means nothing was typed. A help switch in any
// position wins: UP 10 /? prints the help and posts nothing.
bool asks_help(int argc, char** argv)
{
    if (argc == 0) return true;
    for (int i = 0; i < argc; ++i)
        if (str_eq(argv[i], "/?") || str_eq(argv[i], "-?")) return true;
    return false;
}

}  // namespace

int sincmd_main(int argc, char** argv)
{
    if (asks_help(argc, argv)) {
        sc_help();
        return END_FAILED;
    }
    // Every word is read before anything is posted: a typo posts nothing.
    sc_cmd cmds[MAX_CMDS];
    int n = 0;
    for (int i = 0; i < argc;) {
        // Tested before sc_parse writes cmds[n], so a 17th command is refused without running past
        // the array.
        if (n == MAX_CMDS) {
            out_printf("SINCMD: at most %i commands at a time: give the rest to a second SINCMD\n", (int)MAX_CMDS);
            return END_FAILED;
        }
        const int used = sc_parse(argc, argv, i, cmds[n]);
        if (!used) return END_FAILED;
        // sc_parse took one or two arguments: for UP 10 BAND, i goes 0, 2, 3 and n ends at 2.
        i += used;
        ++n;
    }
    // Comes after the parsing, so a mistyped word is reported even when no driver is resident.
    switch (drv_find()) {
    case DRV_ABSENT:
        out_printf("SINCMD: Sintrova is not resident: load SINTROVA.COM first\n");
        return END_FAILED;
    case DRV_SILENT:
        out_printf("SINCMD: the resident Sintrova does not answer: restart the PC and load it again\n");
        return END_FAILED;
    case DRV_OTHER:
        readable = false;
        out_printf("SINCMD: this Sintrova is of another release; its state is not read back "
                   "(the SINCMD of its package reads it)\n");
        break;
    default:
        readable = true;
        break;
    }
    int status = END_OK;
    for (int i = 0; i < n; ++i)
        if (!run(cmds[i])) status = END_FAILED;
    return status;
}
