// Probe: one action per run for the emulator tests, results on standard
// output. Numbers are hexadecimal except tick, repeat and byte counts.
#include "bench/platform/bench_dos.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/farmem.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "platform/vectors.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/str.h"

// Runs the one command named by the first argument: it calls the service or serial interrupt,
// reads or changes memory, vectors and hardware settings, or waits on the timer. main tests the
// commands in turn, and the branch that matches returns the exit status, 0 for success and 1
// through fail. Commands that pass data to an interrupt or a file build it in the shared buf, so
// its contents hold for one command only. Register sets are filled in main and finished by call64
// or call14, which print the result.
enum : uint16_t { BUF = 4096, SCREEN_BYTES = 4000 };
static uint8_t buf[BUF];

static int hex_digit(char c)
{
    c = to_lower(c);
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A hex number of up to 8 digits; 0 when the text is not one.
static int hex_arg(const char* s, uint32_t* v)
{
    uint32_t x = 0;
    uint16_t n = 0;
    for (; *s; ++s, ++n) {
        int d = hex_digit(*s);
        // n counts the digits already taken, so a ninth one is refused before it could push the
        // first out of x.
        if (d < 0 || n == 8) return 0;
        x = x << 4 | (uint32_t)d;
    }
    *v = x;
    return n > 0;
}

// Pairs of hex digits into buf from `at`, `repeat` times; the byte count
// or -1 when the text is not whole pairs or does not fit.
static int32_t hex_bytes(const char* s, uint16_t at, uint32_t repeat)
{
    uint16_t len = str_len(s);
    // Tested before anything is written: "A55A" with a repeat of 1000 needs 2000 bytes and fits.
    // An empty text is refused too.
    if (!len || len % 2 || (uint32_t)(len / 2) * repeat > (uint32_t)(BUF - at)) return -1;
    uint16_t n = at;
    for (uint32_t r = 0; r < repeat; ++r)
        for (uint16_t i = 0; i < len; i += 2) {
            int h = hex_digit(s[i]), l = hex_digit(s[i + 1]);
            if (h < 0 || l < 0) return -1;
            buf[n++] = (uint8_t)(h << 4 | l);
        }
    return n - at;
}

static void put_hex(uint32_t v, int digits)
{
    // The width is fixed: four digits use shifts of 12, 8, 4 and 0, so 1Fh prints as 001F, and
    // higher bits are dropped.
    for (int s = (digits - 1) * 4; s >= 0; s -= 4) out_char("0123456789ABCDEF"[(v >> s) & 0xF]);
}

static void put_regs(const Regs& r)
{
    const char* names[7] = {"AX", "BX", "CX", "DX", "SI", "DI", "ES"};
    const uint16_t vals[7] = {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.es};
    for (int i = 0; i < 7; ++i) {
        out_printf(i ? " %s=" : "%s=", names[i]);
        put_hex(vals[i], 4);
    }
    out_char('\n');
}

static void put_bytes(FarAddr a, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) {
        if (i) out_char(' ');
        put_hex(far_rd8(far_add(a, i)), 2);
    }
    out_char('\n');
}

// The offset half of an address; it means something only together with my_segment() in the segment
// register that the call expects.
static uint16_t near(const void* p) { return (uint16_t)(uint32_t)p; }

static int fail(const char* msg)
{
    out_printf("PROBE: %s\n", msg);
    return 1;
}

static int write_file(const char* name, const void* data, uint16_t n)
{
    int32_t h = file_create(name);
    if (h < 0) return fail("cannot create the file");
    int32_t w = file_write(h, data, n);
    // Closed before the result is judged, so a failed or short write doesn't leave the handle
    // open.
    file_close(h);
    return w == n ? 0 : fail("cannot write the file");
}

static int service_there()
{
    FarAddr v = vec_read(VEC_SERVICE);
    return v.seg || v.off;
}

static int call64(Regs& r)
{
    // INT 64h through a zero vector would jump to 0000:0000.
    if (!service_there()) return fail("INT 64h not set");
    // Set here for each service call, so callers give only offsets, in DX or SI.
    r.ds = r.es = my_segment();
    int64(r);
    put_regs(r);
    return 0;
}

static int call14(Regs& r, const char* port)
{
    uint32_t p = dec_mod32(port);
    // Ports count from 1 on the command line and from 0 in DX. ES is left alone: a caller that
    // passes a buffer sets it first.
    r.dx = (uint16_t)(p - 1);
    int14(r);
    put_regs(r);
    return 0;
}

static int cmd_serlog(const char* name)
{
    Regs r = {};
    r.ax = 0xF000;
    int14(r);
    // AX goes in as F000h, so a handler that leaves it unchanged is also taken as having no log.
    if (r.ax != 0) return fail("no serial extension with a call log");
    FarAddr log = far_addr(r.es, r.bx);
    uint16_t n = far_rd16(log);
    uint16_t len = 0;
    const char* hex = "0123456789ABCDEF";
    // Each record becomes 10 characters: three hex pairs, two spaces, CR and LF. buf holds 409 of
    // them; later records are dropped.
    for (uint16_t i = 0; i < n && len + 10 <= BUF; ++i) {
        // A count word comes first, then records of four bytes, so record 3 starts at offset 14.
        // Only the first three bytes are written out.
        FarAddr rec = far_add(log, (uint16_t)(2 + 4 * i));
        for (uint16_t k = 0; k < 3; ++k) {
            uint8_t b = far_rd8(far_add(rec, k));
            buf[len++] = (uint8_t)hex[b >> 4];
            buf[len++] = (uint8_t)hex[b & 15];
            buf[len++] = k < 2 ? ' ' : '\r';
        }
        buf[len++] = '\n';
    }
    return write_file(name, buf, len);
}

static int cmd_screen(const char* name)
{
    FarAddr v = far_addr(video_mode() == VIDEO_MONO ? VIDEO_SEG_MONO : VIDEO_SEG_COLOUR, 0);
    // Copied first because write_file takes an ordinary pointer, not a FarAddr.
    for (uint16_t i = 0; i < SCREEN_BYTES; ++i) buf[i] = far_rd8(far_add(v, i));
    return write_file(name, buf, SCREEN_BYTES);
}

int main(int argc, char** argv)
{
    if (argc < 1) return fail("no command");
    const char* c = argv[0];
    uint32_t a = 0, b = 0;
    int has1 = argc > 1, has2 = argc > 2;
    Regs r = {};

    if (str_eq(c, "CALL") && has1 && hex_arg(argv[1], &a) && (!has2 || hex_arg(argv[2], &b))) {
        r.ax = hilo((uint8_t)a, (uint8_t)b);
        return call64(r);
    }
    // The test itself puts the eight bytes into buf; text that isn't hex falls through to the
    // message at the end.
    if (str_eq(c, "RR") && has1 && str_len(argv[1]) == 16 && hex_bytes(argv[1], 0, 1) == 8) {
        // Given most significant first; the double lies in memory the other way round.
        for (int i = 0; i < 4; ++i) {
            uint8_t t = buf[i];
            buf[i] = buf[7 - i];
            buf[7 - i] = t;
        }
        r.ax = 0x0300;
        r.dx = near(buf);
        return call64(r);
    }
    if (str_eq(c, "BF") && has2) {
        str_copy((char*)buf, argv[2]);
        // AL gets the length from the command line, not the measured one, so a test can send a
        // length that differs from the text's.
        r.ax = hilo(0x19, (uint8_t)dec_mod32(argv[1]));
        r.si = near(buf);
        return call64(r);
    }
    if (str_eq(c, "PEEK") && has2 && hex_arg(argv[1], &a) && hex_arg(argv[2], &b)) {
        if (!service_there()) return fail("INT 64h not set");
        put_bytes(far_addr(vec_read(VEC_SERVICE).seg, (uint16_t)a), (uint16_t)b);
        return 0;
    }
    if (str_eq(c, "POKE") && has2 && hex_arg(argv[1], &a)) {
        if (!service_there()) return fail("INT 64h not set");
        // All digits are converted before the first byte is stored, so bad text changes nothing in
        // the resident program.
        int32_t n = hex_bytes(argv[2], 0, 1);
        if (n < 0) return fail("bad bytes");
        FarAddr at = far_addr(vec_read(VEC_SERVICE).seg, (uint16_t)a);
        for (int32_t i = 0; i < n; ++i) far_wr8(far_add(at, (uint16_t)i), buf[i]);
        return 0;
    }
    if (str_eq(c, "ENTRY") && has2 && hex_arg(argv[1], &a) && hex_arg(argv[2], &b)) {
        put_bytes(vec_read((uint8_t)a), (uint16_t)b);
        return 0;
    }
    if (str_eq(c, "SCREEN") && has1) return cmd_screen(argv[1]);
    if ((str_eq(c, "INDOS") || str_eq(c, "CRIT")) && has1) {
        FarAddr f = dos_indos_addr();
        // The critical-error flag is the byte just below the InDOS flag.
        if (str_eq(c, "CRIT")) f.off = (uint16_t)(f.off - 1);
        far_wr8(f, (uint8_t)dec_mod32(argv[1]));
        return 0;
    }
    if (str_eq(c, "INT28")) {
        // A count of 0 makes no call at all; without a count there is one.
        uint32_t n = has1 ? dec_mod32(argv[1]) : 1;
        while (n--) idle_int28();
        return 0;
    }
    if (str_eq(c, "NOFPU")) {
        // Only the coprocessor bit changes; the other equipment bits keep their values.
        set_equipment_word((uint16_t)(equipment_word() & ~EQUIP_FPU));
        return 0;
    }
    if (str_eq(c, "FPU")) {
        set_equipment_word((uint16_t)(equipment_word() | EQUIP_FPU));
        return 0;
    }
    if (str_eq(c, "WAIT") && has1) {
        uint32_t n = dec_mod32(argv[1]);
        // The tick count moves only while the timer interrupt gets through; with interrupts off
        // the loop below would not end.
        irq_enable();
        uint32_t t0 = bios_ticks();
        // The start falls somewhere inside a tick, so a wait of 18 lasts between 17 and 18 full
        // ticks.
        while (bios_ticks() - t0 < n) {
        }
        return 0;
    }
    if (str_eq(c, "TICKS")) {
        out_printf("%lu\n", (unsigned long)bios_ticks());
        return 0;
    }
    if (str_eq(c, "PIT") && has1 && hex_arg(argv[1], &a) && (!has2 || hex_arg(argv[2], &b))) {
        // The order is turned round for the call: the first argument is the 16-bit value, the
        // second the byte, 3 when left out.
        pit_set(has2 ? (uint8_t)b : 3, (uint16_t)a);
        return 0;
    }
    if (str_eq(c, "MASK") && has2) {
        uint32_t irq = dec_mod32(argv[1]);
        if (irq > 7) return fail("IRQ 0 to 7");
        // Compared with 0 before narrowing, so that 256 still counts as set instead of becoming 0.
        pic_mask((uint8_t)irq, (uint8_t)(dec_mod32(argv[2]) != 0));
        return 0;
    }
    if (str_eq(c, "PAUSE") && has1) {
        // The driver's millisecond pause, measured in BIOS ticks.
        uint32_t t0 = bios_ticks();
        pause_ms((uint16_t)dec_mod32(argv[1]));
        // A tick is about 55 ms, so a pause of 100 ms can show as 1 or 2.
        out_printf("ticks=%lu\n", (unsigned long)(bios_ticks() - t0));
        return 0;
    }
    if (str_eq(c, "SERLOG") && has1) return cmd_serlog(argv[1]);
    if (str_eq(c, "VEC") && has1 && hex_arg(argv[1], &a)) {
        FarAddr v = vec_read((uint8_t)a);
        put_hex(v.seg, 4);
        out_char(':');
        put_hex(v.off, 4);
        out_char('\n');
        return 0;
    }
    if (str_eq(c, "SER") && has2 && hex_arg(argv[2], &a) && (argc < 4 || hex_arg(argv[3], &b))) {
        r.ax = hilo((uint8_t)a, (uint8_t)b);
        return call14(r, argv[1]);
    }
    if (str_eq(c, "SWRITE") && has2) {
        int32_t n = hex_bytes(argv[2], 0, argc > 3 ? dec_mod32(argv[3]) : 1);
        if (n < 0) return fail("bad bytes");
        r.ax = 0x0A00;
        r.cx = (uint16_t)n;
        r.es = my_segment();
        r.di = near(buf);
        return call14(r, argv[1]);
    }
    if (str_eq(c, "SREAD") && has2) {
        uint32_t n = dec_mod32(argv[2]);
        r.ax = 0x0B00;
        // Never ask for more than buf can hold.
        r.cx = (uint16_t)(n > BUF ? (uint32_t)BUF : n);
        r.es = my_segment();
        r.di = near(buf);
        uint32_t p = dec_mod32(argv[1]);
        r.dx = (uint16_t)(p - 1);
        int14(r);
        out_str("CX=");
        put_hex(r.cx, 4);
        // CX now holds what the handler returned, so the loop is bounded by BUF as well.
        for (uint16_t i = 0; i < r.cx && i < BUF; ++i) {
            out_char(' ');
            put_hex(buf[i], 2);
        }
        out_char('\n');
        return 0;
    }
    // Also reached when a known command has too few arguments or a number that hex_arg refuses.
    return fail("unknown command or bad arguments");
}
