#include "sincmd/driver.h"
#include "core/commands.h"
#include "platform/services.h"
#include "platform/vectors.h"
#include "runtime/str.h"

static const uint16_t SIGNATURE_AT = 10;   // from the handler's entry point
static const char SIGNATURE[] = "Sintrova";
static uint16_t seg;
static bool readable;

// The driver's "MS&-" at the offset this build expects: a check that the
// state really lies there, beside the entry point.
static bool state_here()
{
    static const char flags[] = "MS&-";
    const FarAddr at = DRV_FIELD(bnd_flag_ch);
    for (uint16_t i = 0; i < 4; ++i)
        if (far_rd8(far_add(at, i)) != (uint8_t)flags[i]) return false;
    return true;
}

// The service interrupt with AH = code, our segment in DS and ES.
static Regs call64(uint8_t code)
{
    Regs r = {};
    r.ax = hilo(code, 0);
    r.ds = r.es = my_segment();
    int64(r);
    return r;
}

uint8_t drv_find()
{
    // Calling INT 64h with nothing behind it hangs the machine: look first.
    const FarAddr entry = dos_getvec(VEC_SERVICE);
    if (entry.seg == 0 && entry.off == 0) return DRV_ABSENT;
    for (uint16_t i = 0; i < sizeof SIGNATURE - 1; ++i)
        if (far_rd8(far_add(entry, (uint16_t)(SIGNATURE_AT + i))) != (uint8_t)SIGNATURE[i]) return DRV_ABSENT;
    const Regs r = call64(SVC_QUERY);
    if (r.ax != 0) return DRV_SILENT;
    seg = r.bx;
    readable = entry.seg == seg && entry.off == drv_service_at && state_here();
    return readable ? DRV_READABLE : DRV_OTHER;
}

FarAddr drv_field(uint16_t offset) { return far_addr(seg, (uint16_t)(drv_state_at + offset)); }

bool drv_post(uint8_t code)
{
    if (code == SVC_QUERY) {
        if (!readable) return false;
        far_wr8(DRV_FIELD(upd_command), code);
        return true;
    }
    call64(code);
    return true;
}

void drv_post_text(const char* text)
{
    Regs r = {};
    const FarAddr t = far_of(my_segment(), text);
    r.ax = hilo(CMD_SET_BASE_FREQ, (uint8_t)(str_len(text) + 1));
    r.ds = r.es = t.seg;
    r.si = t.off;
    int64(r);
}
