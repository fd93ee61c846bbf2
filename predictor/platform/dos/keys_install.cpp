// Transient: hooks the three vectors before the program goes resident.
#include "predictor/platform/keys_hook.h"
#include "predictor/keys.h"
#include "predictor/platform/dos/keys_entries.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/vectors.h"

// Saves the old vectors and DOS's InDOS address, then points the three interrupts at the hotkey
// entries.
enum : uint8_t { VEC_SYSTEM = 0x15 };

void keys_install()
{
    if (key_shifts == 0) return;
    keys_indos = dos_indos_addr();
    // The chain addresses are filled before any vector changes, because an entry may run as soon
    // as it is hooked.
    keys15_chain = dos_getvec(VEC_SYSTEM);
    keys1C_chain = dos_getvec(VEC_TIMER);
    keys28_chain = dos_getvec(VEC_IDLE);
    irq_disable();
    dos_setvec(VEC_SYSTEM, entry_addr(keys_isr15));
    dos_setvec(VEC_TIMER, entry_addr(keys_isr1C));
    dos_setvec(VEC_IDLE, entry_addr(keys_isr28));
    irq_enable();
}
