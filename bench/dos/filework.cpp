// File work: a foreground program that keeps DOS busy with files while the
// resident programs run from the timer. Rounds of: create a few files,
// write them in chunks of changing sizes, read them back in other chunk
// sizes and compare, check that a missing file is reported missing (also
// by the extended error), delete them and check they are gone.
//
//   FILEWORK ticks [logfile]
//
// Works for at least one round and until `ticks` BIOS timer ticks have
// passed, then prints
//   FILEWORK: ticks T0 to T1, rounds R, bytes B, errors E, mismatches M
// (bytes written, each of them read back; errors: DOS calls that failed, or that
// succeeded where they should have failed, short transfers; mismatches:
// bytes read back that differ from those written) and the first few
// errors. With a log file, "begin T0" is appended to it at the start and
// the summary line at the end, so that the host can see when each run of
// file work began and ended. Exit status 0 when nothing went wrong, 1
// otherwise or on bad arguments.
#include "bench/platform/bench_dos.h"
#include "platform/dos.h"
#include "runtime/fmt.h"
#include "runtime/num.h"
#include "runtime/str.h"

enum : uint16_t {
    NFILES = 3,
    CHUNK = 2048,
    MAX_SIZE = 9000,
    SHOWN_ERRORS = 5,
    ERR_NOT_FOUND = 2,
};
// The BIOS tick count starts again at 0 at midnight, after this many ticks.
static const uint32_t TICKS_PER_DAY = 0x1800B0;

static uint8_t wbuf[CHUNK];
static uint8_t rbuf[CHUNK];
static char line[96];
static uint32_t errors, mismatches, bytes, rounds;

static const uint16_t write_sizes[] = {512, 1, 2048, 37, 1000, 255};
static const uint16_t read_sizes[] = {2048, 13, 700, 1, 1536};

static void name_of(uint16_t i, char* name)
{
    str_copy(name, "FW0.TMP");
    name[2] = (char)('0' + i);
}

static void error(const char* what, const char* name, int32_t code)
{
    // DOS error codes come negated from the file calls.
    if (errors++ < SHOWN_ERRORS) out_printf("FILEWORK: error: %s %s: %li\n", what, name, code < 0 ? -code : code);
}

// Byte `at` of file `f` in round `r`: changes with all three, so a stale
// or misplaced block shows.
static uint8_t pattern(uint32_t r, uint16_t f, uint16_t at)
{
    return (uint8_t)(at * 7u + (at >> 8) * 13u + r * 31u + f * 101u);
}

static uint16_t size_of(uint32_t r, uint16_t f) { return (uint16_t)(1 + (r * 1237u + f * 3001u) % MAX_SIZE); }

static void write_file(uint32_t r, uint16_t f)
{
    char name[8];
    name_of(f, name);
    int32_t h = file_create(name);
    if (h < 0) return error("create", name, h);
    uint16_t size = size_of(r, f), at = 0;
    for (uint16_t k = 0; at < size; ++k) {
        uint16_t n = write_sizes[(r + k) % (sizeof write_sizes / sizeof write_sizes[0])];
        if (n > size - at) n = (uint16_t)(size - at);
        for (uint16_t i = 0; i < n; ++i) wbuf[i] = pattern(r, f, (uint16_t)(at + i));
        int32_t w = file_write(h, wbuf, n);
        if (w != n) {
            error("write", name, w);
            break;
        }
        at = (uint16_t)(at + n);
    }
    bytes += at;
    int32_t c = file_close(h);
    if (c < 0) error("close", name, c);
}

static void read_file(uint32_t r, uint16_t f)
{
    char name[8];
    name_of(f, name);
    int32_t h = file_open_read(name);
    if (h < 0) return error("open", name, h);
    uint16_t size = size_of(r, f), at = 0;
    for (uint16_t k = 0;; ++k) {
        uint16_t want = read_sizes[(r + k) % (sizeof read_sizes / sizeof read_sizes[0])];
        int32_t got = file_read(h, rbuf, want);
        if (got < 0) {
            error("read", name, got);
            break;
        }
        if (got == 0) break;
        for (uint16_t i = 0; i < got; ++i)
            if (at + i >= size || rbuf[i] != pattern(r, f, (uint16_t)(at + i))) ++mismatches;
        at = (uint16_t)(at + got);
        if (got < want) {
            // A short read is the end of the file; the next one must say so.
            if (file_read(h, rbuf, 1) != 0) error("read past the end", name, at);
            break;
        }
    }
    if (at != size) error("length", name, at);
    int32_t c = file_close(h);
    if (c < 0) error("close", name, c);
}

// A file that is not there must be reported as not found, by the call and
// by the extended error that a program may ask for afterwards.
static void expect_missing(const char* name)
{
    int32_t h = file_open_read(name);
    if (h >= 0) {
        file_close(h);
        return error("open of a missing file succeeded", name, h);
    }
    if (h != -ERR_NOT_FOUND) return error("open of a missing file", name, h);
    uint16_t x[8];   // AX, BX, CX, DX, SI, DI, DS, ES as function 59h returns them
    dos_xerror_get(x);
    if (x[0] != ERR_NOT_FOUND) error("extended error after a missing file", name, x[0]);
}

static void one_round(uint32_t r)
{
    char name[8];
    for (uint16_t f = 0; f < NFILES; ++f) write_file(r, f);
    for (uint16_t f = 0; f < NFILES; ++f) read_file(r, f);
    expect_missing("FWX.TMP");
    for (uint16_t f = 0; f < NFILES; ++f) {
        name_of(f, name);
        int32_t d = file_delete(name);
        if (d < 0) error("delete", name, d);
        expect_missing(name);
    }
}

static void append_log(const char* logname, const char* text)
{
    int32_t h = file_open_rw(logname);
    if (h == -ERR_NOT_FOUND) h = file_create(logname);
    if (h < 0) return error("open", logname, h);
    int32_t s = file_seek_end(h);
    if (s < 0) error("seek", logname, s);
    uint16_t n = str_len(text);
    int32_t w = file_write(h, text, n);
    if (w != n) error("write", logname, w);
    int32_t c = file_close(h);
    if (c < 0) error("close", logname, c);
}

static uint32_t since(uint32_t t0)
{
    uint32_t now = bios_ticks();
    return now >= t0 ? now - t0 : now + TICKS_PER_DAY - t0;
}

// Appends the decimal text of v at p; returns the new end.
static char* put_num(char* p, uint32_t v) { return p + utoa10(v, p); }

int main(int argc, char** argv)
{
    if (argc < 1 || !is_digit(argv[0][0])) {
        out_str("FILEWORK: usage: FILEWORK ticks [logfile]\n");
        return 1;
    }
    uint32_t ticks = dec_mod32(argv[0]);
    const char* logname = argc > 1 ? argv[1] : nullptr;
    uint32_t t0 = bios_ticks();
    if (logname) {
        char* p = str_copy(line, "begin ");
        p = put_num(p, t0);
        str_copy(p, "\r\n");
        append_log(logname, line);
    }
    do one_round(rounds++);
    while (since(t0) < ticks);
    uint32_t t1 = bios_ticks();

    char* p = str_copy(line, "FILEWORK: ticks ");
    p = put_num(p, t0);
    p = put_num(str_copy(p, " to "), t1);
    p = put_num(str_copy(p, ", rounds "), rounds);
    p = put_num(str_copy(p, ", bytes "), bytes);
    p = put_num(str_copy(p, ", errors "), errors);
    p = put_num(str_copy(p, ", mismatches "), mismatches);
    out_printf("%s\n", line);
    if (logname) {
        // An error in writing this line comes after the summary was
        // printed; it still sets the exit status.
        str_copy(p, "\r\n");
        append_log(logname, line);
    }
    return errors || mismatches ? 1 : 0;
}
