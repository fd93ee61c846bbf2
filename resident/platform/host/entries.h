// The simulated PC's answers for the installer's machine facts: a stack
// pointer a test can set, and fixed offsets for the entry stubs.
#pragma once
#include <stdint.h>

namespace pc {

extern uint16_t stack_pointer_value;   // what stack_pointer() returns
inline constexpr uint16_t ENTRY_ISR1C = 0x0110;
inline constexpr uint16_t ENTRY_ISR28 = 0x0160;
inline constexpr uint16_t ENTRY_ISR64 = 0x01A0;

}  // namespace pc
