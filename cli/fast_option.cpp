// A band update is 22 bytes ("DCn;MDn;" and the 14-byte frequency command).
// Fast tracking sends one every n ticks; the line must carry it in at most
// half of that time, so that a band's update always finishes well before
// the next one and the transmit ring never fills, at the speed the line
// runs: with 8 data bits and 2 stop bits at 9600 bit/s every tick, at 4800
// every second tick, at 2400 every fourth.
#include "cli/fast_option.h"
#include "serial/serial.h"

static const uint32_t UPDATE_BYTES = 22;
// A timer tick lasts 65,536 clocks of 1,193,182 Hz.
static const uint32_t PIT_HZ = 1193182;
static const uint16_t TICK_SHIFT = 16;

bool fast_fits(uint16_t ticks, const com_params* line)
{
    if (ticks == 0) return true;
    // 2 x bytes x bits / speed <= ticks x 65536 / 1193182 (seconds), in clocks.
    uint32_t need = 2u * UPDATE_BYTES * line_char_bits(line) * PIT_HZ;
    uint64_t have = (uint64_t)((uint32_t)ticks * (uint32_t)line_speed(line)) << TICK_SHIFT;
    return need <= have;
}
