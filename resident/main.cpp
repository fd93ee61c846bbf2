// Start of the program. With no copy resident it installs the driver and
// goes resident; with a copy resident it reconfigures that copy through its
// service interrupt and ends. Everything here is transient: it runs once,
// in the foreground, and its memory goes back to DOS.
//
// Exit statuses: 0 when a configuring instance has handed over its
// arguments, and on going resident; 2 when a configuring instance refused
// some of them (the driver is running: a batch file that starts the station
// again must not take that for a failed installation); 1 on every other
// failure (DOS too old, partner driver missing, resident copy not
// answering, options rejected by the installer; the help text, the serial
// link and the transceiver end with 1 in their own code). "IF ERRORLEVEL 1"
// still holds for every refusal.
#include "resident/main.h"
#include "cli/options.h"
#include "core/commands.h"
#include "core/state.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "resident/platform/entries.h"
#include "platform/farmem.h"
#include "platform/fpu.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "platform/vectors.h"
#include "resident/fpvec.h"
#include "runtime/fmt.h"
#include "resident/setupcom.h"

enum : int { END_OK = 0, END_FAILED = 1, END_RUNNING_REFUSED = 2 };

static const uint16_t DOS_NEEDED = 0x030A;   // 3.10
static const uint16_t SIGNATURE_AT = 10;     // from the handler's entry point
static const char PARTNER_SIG[] = "Quandrel+Pellumar";
static const char OWN_SIG[] = "Sintrova";
static const int QUERY_TRIES = 10;
static const uint16_t QUERY_WAIT_MS = 50;

// The signature bytes (no terminator) behind the handler of vector `vec`.
// An empty vector has no handler, and so no signature.
static bool signature_behind(uint8_t vec, const char* sig, uint16_t n)
{
    const FarAddr entry = dos_getvec(vec);
    if (entry.seg == 0 && entry.off == 0) return false;
    for (uint16_t i = 0; i < n; ++i)
        if (far_rd8(far_add(entry, (uint16_t)(SIGNATURE_AT + i))) != (uint8_t)sig[i]) return false;
    return true;
}

// A predictor that points the antennas names its rotor's port in its
// signature block: its own mark at 27, the port (0: no rotor) at 35.
static const char PREDICTOR_MARK[] = "PELLUMAR";
static const uint16_t PREDICTOR_MARK_AT = 27, ROTOR_PORT_AT = 35;

static uint8_t partner_rotor_port()
{
    const FarAddr entry = dos_getvec(VEC_PARTNER);
    for (uint16_t i = 0; i < sizeof PREDICTOR_MARK - 1; ++i)
        if (far_rd8(far_add(entry, (uint16_t)(PREDICTOR_MARK_AT + i))) != (uint8_t)PREDICTOR_MARK[i]) return 0;
    return far_rd8(far_add(entry, ROTOR_PORT_AT));
}

// Asks the resident copy for its segment; true with `seg` set when it
// answered within the tries.
static bool query_resident(uint16_t& seg)
{
    for (int i = 0; i < QUERY_TRIES; ++i) {
        Regs r = {};
        r.ax = hilo(SVC_QUERY, 0);
        r.ds = r.es = my_segment();
        int64(r);
        if (r.ax == 0) {
            seg = r.bx;
            return true;
        }
        pause_ms(QUERY_WAIT_MS);
    }
    return false;
}

static int configure(int argc, char** argv)
{
    out_printf(" already installed\n");
    uint16_t s = 0;
    if (!query_resident(s)) {
        out_printf("Resident Sintrova not responding\n");
        return END_FAILED;
    }
    // The resident copy is this same program: its fields lie at our offsets.
    bf_ptr = far_of(s, &st.base_freq);
    mm_ptr = far_of(s, &st.mode);
    uflag_ptr = far_of(s, &st.uflag);
    cmd_ptr = far_of(s, &st.upd_command);
    ft_ptr = far_of(s, &st.ft);
    com_ptr = far_of(s, &st.com);
    // Every argument is handled, also after a rejected one; any rejection
    // makes the start end with 2.
    uint16_t rejected = 0;
    for (int i = 0; i < argc; ++i) rejected = (uint16_t)(rejected | options2(argv[i]));
    return rejected ? END_RUNNING_REFUSED : END_OK;
}

// The resident report follows the call graph from here by its C name.
extern "C" {
[[noreturn]] static void go_resident();
}

[[noreturn]] static void go_resident()
{
    dos_free_environment();
    irq_disable();
    dos_setvec(VEC_TIMER, entry_isr1C());
    dos_setvec(VEC_IDLE, entry_isr28());
    dos_setvec(VEC_SERVICE, entry_isr64());
    // This runs on the driver's own stack (install): the driver's stack
    // starts where it stands now; what lies above (these few frames, the
    // transient part and the installer's stack) is given back. A .COM's
    // segment starts with its 256-byte program segment prefix, so offsets
    // already count from the start of the memory block: keeping up to the
    // stack pointer, rounded up to a paragraph, keeps the prefix, the
    // resident part and the driver's stack.
    const uint16_t sp = stack_pointer();
    st.mystack = sp;
    dos_keep(0, (uint16_t)((sp + 15u) / 16u));
}

static int install(int argc, char** argv)
{
    if (equipment_word() & EQUIP_FPU) {
        st.numcoflag = 1;
        out_printf(" installation started, co-processor will be used\n");
    } else {
        out_printf(" installation started, no co-processor detected\n");
    }
    uint16_t rejected = 0;
    for (int i = 0; i < argc; ++i) rejected = (uint16_t)(rejected + options1(argv[i]));
    rejected = (uint16_t)(rejected + options1_done());
    // The transceiver's line and the rotor's are never one.
    const uint8_t rotor = partner_rotor_port();
    if (rotor && rotor == st.com.port) {
        out_printf("Rotor port %i is the transceiver's port: each needs its own (/rp=, /po=)\n", (int)rotor);
        ++rejected;
    }
    if (rejected != 0) {
        out_printf("Installation halted\n");
        return END_FAILED;
    }
    for (int b = 0; b < 2; ++b)
        if (st.IF[b] != 0) st.IF_offset[b] = (int32_t)(st.base_freq[b] - (uint32_t)st.IF[b]);

    setupcom();

    if (video_mode() == VIDEO_MONO) {
        st.screen = far_addr(VIDEO_SEG_MONO, 0);
        st.attr = 0x0700;
    } else {
        st.screen = far_addr(VIDEO_SEG_COLOUR, 0);
    }
    st.oldvec1C = dos_getvec(VEC_TIMER);
    st.oldvec28 = dos_getvec(VEC_IDLE);
    save_my_fpvec();
    // Without a coprocessor there is no control word to set (and the
    // instruction would fault or hang).
    if (st.numcoflag) fpu_mask_all();
    const FarAddr indos = dos_indos_addr();
    st.inDOSflag = indos;
    st.critERRflag = far_addr(indos.seg, (uint16_t)(indos.off - 1));

    out_printf("Installation completed; ");
    out_printf("base freqs are %lu, %lu\n", st.base_freq[0], st.base_freq[1]);
    run_on_driver_stack(go_resident);
}

int sintrova_main(int argc, char** argv)
{
    out_printf("Sintrova 1.3");
    if (dos_version() < DOS_NEEDED) {
        out_printf(" requires DOS 3.1 or higher\n");
        return END_FAILED;
    }
    if (!signature_behind(VEC_PARTNER, PARTNER_SIG, sizeof PARTNER_SIG - 1)) {
        out_printf("\nPellumar not installed, installation halted\n");
        return END_FAILED;
    }
    if (signature_behind(VEC_SERVICE, OWN_SIG, sizeof OWN_SIG - 1)) return configure(argc, argv);
    return install(argc, argv);
}
