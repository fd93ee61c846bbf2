// The keyboard intercept's decision, on the hook's private stack with
// interrupts disabled. Resident.
#include "predictor/keys.h"
#include "predictor/platform/dos/keys_entries.h"
#include "platform/vectors.h"

static const FarAddr BIOS_SHIFTS = {0x17, 0x40};
static const FarAddr BIOS_KBD_STATE = {0x96, 0x40};   // bit 1: the last code was E0h
static const uint8_t LAST_WAS_E0 = 0x02;
static const char SIGNATURE[] = "Sintrova";
static const uint16_t SIGNATURE_AT = 10;

// The driver's signature behind its service vector.
static bool driver_resident()
{
    const FarAddr entry = vec_read(VEC_SERVICE);
    if (entry.seg == 0 && entry.off == 0) return false;
    for (uint16_t i = 0; i < sizeof SIGNATURE - 1; ++i)
        if (far_rd8(far_add(entry, (uint16_t)(SIGNATURE_AT + i))) != (uint8_t)SIGNATURE[i]) return false;
    return true;
}

extern "C" ASM_LINK void keys_intercept(IsrFrame* f)
{
    const uint8_t scan = (uint8_t)f->ax;
    const uint8_t shifts = far_rd8(BIOS_SHIFTS);
    // The signature is looked at only for a press that could be a hotkey.
    const bool maybe = !(scan & 0x80) && key_code(scan) != 0;
    keys_taken = key_take(scan, shifts, maybe && driver_resident());
    // The BIOS keeps "the last code was E0h" until the next code it
    // handles; a code it never sees must end that too, or the key after it
    // (the Ctrl release of Ctrl+Alt+Up) would be read as a grey key.
    if (keys_taken) far_wr8(BIOS_KBD_STATE, (uint8_t)(far_rd8(BIOS_KBD_STATE) & ~LAST_WAS_E0));
}
