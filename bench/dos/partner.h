// The partner's resident part: the range-rate schedule it delivers.
#pragma once
#include <stdint.h>
#include "platform/asmlink.h"
#include "platform/tsr.h"

enum : uint16_t { PT_MAX = 4000 };

struct PtSchedule {
    uint16_t period;        // ticks between deliveries; 0: deliver once
    uint16_t count;         // values loaded
    uint8_t loop;           // start again at the first value after the last
    uint16_t text_period;   // ticks between two base-frequency texts; 0: none
    uint8_t busy;           // something left to deliver or post (set at installation)
    uint8_t rate[PT_MAX][8];  // raw IEEE 754 doubles
};

extern PtSchedule pt;

// The timer tick's work, on the partner's stack (bench_isr1C runs it).
extern "C" ASM_LINK void bench_partner_tick(IsrFrame* f);
