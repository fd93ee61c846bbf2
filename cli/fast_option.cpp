// A band update is 22 bytes ("DCn;MDn;" and the 14-byte frequency command).
// Fast tracking sends one every n ticks; the line must carry it in at most
// half of that time, so that a band's update always finishes well before
// the next one and the transmit ring never fills, at the speed the line
// runs: with 8 data bits and 2 stop bits at 9600 bit/s every tick, at 4800
// every second tick, at 2400 every fourth.
#include "cli/fast_option.h"
#include "cli/args.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "serial/serial.h"

static const uint32_t UPDATE_BYTES = 22;
// A timer tick lasts 65,536 clocks of 1,193,182 Hz.
static const uint32_t PIT_HZ = 1193182;
static const uint16_t TICK_SHIFT = 16;
// The line speeds from 150 bit/s up double to 9600; 110 bit/s carries no
// interval up to FAST_TICKS_MAX, so the search for the speed an interval
// needs starts at 150.
static const int32_t SPEED_LOW = 150;
static const int32_t SPEED_HIGH = 9600;

uint16_t fast_ticks(const char* value)
{
    const uint32_t n = dec_mod32(value);
    return (uint16_t)(n > 0xFFFFu ? 0xFFFFu : n);
}

bool fast_fits(uint16_t ticks, const com_params* line)
{
    if (ticks == 0) return true;
    if (ticks > FAST_TICKS_MAX) return false;
    // 2 x bytes x bits / speed <= ticks x 65536 / 1193182 (seconds), in clocks.
    uint32_t need = 2u * UPDATE_BYTES * line_char_bits(line) * PIT_HZ;
    uint64_t have = (uint64_t)((uint32_t)ticks * (uint32_t)line_speed(line)) << TICK_SHIFT;
    return need <= have;
}

// The slowest line speed that carries `ticks` with the framing of `line`;
// 0 when not even the fastest does.
static int32_t speed_needed(uint16_t ticks, const com_params* line)
{
    com_params at = *line;
    for (int32_t sp = SPEED_LOW; sp <= SPEED_HIGH; sp *= 2) {
        at.speed = sp;
        if (fast_fits(ticks, &at)) return sp;
    }
    return 0;
}

// The shortest interval that `line` carries; 0 when it carries none.
static uint16_t shortest(const com_params* line)
{
    for (uint16_t t = 1; t <= FAST_TICKS_MAX; ++t)
        if (fast_fits(t, line)) return t;
    return 0;
}

int16_t fast_refused(const char* arg, uint16_t ticks, const com_params* line)
{
    reject(arg);
    if (ticks > FAST_TICKS_MAX) {
        out_printf("Fast tracking takes 0 (off) or up to %u ticks (about a second)\n", FAST_TICKS_MAX);
        return 1;
    }
    const int32_t need = speed_needed(ticks, line);
    if (need)
        out_printf("/ft=%u needs %li bit/s", ticks, need);
    else
        out_printf("/ft=%u needs more than %li bit/s", ticks, SPEED_HIGH);
    const uint16_t t = shortest(line);
    if (t)
        out_printf("; at %li bit/s /ft takes %u to %u\n", line_speed(line), t, FAST_TICKS_MAX);
    else
        out_printf("; at %li bit/s only /ft=0 (off)\n", line_speed(line));
    return 1;
}
