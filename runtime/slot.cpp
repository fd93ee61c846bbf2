/*
 * Polls the slot, reading once more after the last pause.
 */
#include "runtime/slot.h"
#include "platform/timer.h"

bool slot_cleared(FarAddr slot)
{
    for (int i = 0; i < 10 && far_rd8(slot) != 0; ++i) pause_ms(100);
    return far_rd8(slot) == 0;
}
