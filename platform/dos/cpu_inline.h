// The interrupt flag's instructions in place (platform/cpu.h includes this
// for the DOS build).
#pragma once

inline void irq_disable() { asm volatile("cli" ::: "memory"); }
inline void irq_enable() { asm volatile("sti" ::: "memory"); }
