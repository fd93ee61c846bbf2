#include "resident/platform/host/entries.h"
#include "resident/platform/entries.h"

namespace pc {
uint16_t stack_pointer_value = 0x0E00;
}

uint16_t stack_pointer() { return pc::stack_pointer_value; }
// The simulated PC has one stack: stack_pointer() says where it stands.
[[noreturn]] void run_on_driver_stack(void (*finish)())
{
    finish();
    __builtin_unreachable();
}
FarAddr entry_isr1C() { return far_addr(my_segment(), pc::ENTRY_ISR1C); }
FarAddr entry_isr28() { return far_addr(my_segment(), pc::ENTRY_ISR28); }
FarAddr entry_isr64() { return far_addr(my_segment(), pc::ENTRY_ISR64); }
