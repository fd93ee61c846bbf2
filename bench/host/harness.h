// The station bench around one DOSBox run: a scenario folder of its own, a
// transceiver simulator on a port of its own, a config whose COM1 is a
// nullmodem line to that simulator, and an AUTOEXEC built step by step.
// After the run it hands back what the scenario produced: redirected
// output, exit statuses, screen dumps, bytes of the resident driver,
// the transceiver's log and DOSBox's own log.
//
// Scenarios that share a set-up are meant to be steps of one run: DOSBox
// starts in about a second, and the tests run in parallel on few cores.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "bench/host/dosbox.h"
#include "bench/host/trxsim.h"

namespace bench {

// Where a field of the driver state lies, in bytes from the start of `st`.
struct FieldLayout {
    int off = -1;
    int size = 0;
    int align = 1;   // host layout only
};
using Layout = std::map<std::string, FieldLayout>;

// The layout as the host build sees it (offsetof on core/state.h).
Layout host_layout();
int host_sizeof_state();
// The layout as the DOS build sees it: read from the symbol sizes of the
// DOS-compiled layout object (bench/host/layout_dos.cpp). Empty when the
// object or readelf is missing.
Layout dos_layout();
int dos_sizeof_state();   // -1 when unknown
// Value of a symbol in an ELF file (nm), -1 when absent.
long elf_symbol(const std::string& elf, const std::string& name);

// Offset, in the resident copy's segment, of byte `byte` of a field of the
// driver's `st`, as the DOS build placed it. -1 when it cannot be told.
int resident_offset(const std::string& field, int byte = 0);

// 4,000 bytes of text video memory: 25 rows of 80 cells (char, attribute).
struct Screen {
    std::string bytes;
    bool valid() const { return bytes.size() >= 4000; }
    char ch(int row, int col) const { return bytes[(row * 80 + col) * 2]; }
    uint8_t attr(int row, int col) const { return (uint8_t)bytes[(row * 80 + col) * 2 + 1]; }
    uint16_t cell(int row, int col) const { return (uint16_t)((uint8_t)ch(row, col) | attr(row, col) << 8); }
    std::string text(int row, int col, int n) const;
    std::string row(int r) const { return text(r, 0, 80); }
};

struct StationOptions {
    TrxSimOptions trx;
    bool serial = true;                   // COM1 is a line to the simulator
    int serial_port = 0;                  // nonzero: COM1 dials this loopback port instead
    // Further lines of DOSBox's [serial] section ("serial4=dummy"); one for
    // serial1 stands in for COM1 when `serial` is false. DOSBox's own
    // defaults: COM1 and COM2 unconnected UARTs, COM3 and COM4 absent.
    std::vector<std::string> ports;
    std::string machine = "svga_s3";
    // A fixed budget keeps parallel runs fair: one machine at 10000 takes
    // about a fifth of a core (30000: twice that, max: nearly a whole one),
    // and nothing on the bench needs more speed.
    std::string cycles = "fixed 10000";
    std::string cputype = "auto";         // "pentium_slow" has the cycle counter (RDTSC)
    int timeout_s = 60;
    // With PROBE.COM in the folder, the run ends with this many ticks of
    // waiting, so that bytes still queued in the serial extension leave
    // before DOSBox exits.
    int settle_ticks = 5;
    // DOSBox's window on this X display, for keys pressed into it.
    std::string display;
};

class Station {
public:
    explicit Station(const std::string& name, const StationOptions& opt = {});

    const std::string& folder() const { return run_.folder; }
    TrxSim& trx() { return trx_; }
    const std::string& serial_config() const { return serial_line_; }

    // Copies build/dos/NAME.COM into the folder (missing files are noted
    // and make `missing()` non-empty, so the test can skip).
    void tool(const std::string& name);
    std::string missing() const { return missing_; }

    // A plain line of the scenario's batch file.
    void line(const std::string& l);
    // Runs `cmd` with its standard output in NAME.OUT and its exit status
    // in NAME.ST (NAME: at most 8 characters, used once). Statuses 0 to 9
    // are exact; above that NAME.ST holds the largest of 16, 32, ..., 240,
    // 255 not above the status.
    void step(const std::string& name, const std::string& cmd);
    // PROBE SCREEN into NAME.SCR.
    void screen_dump(const std::string& name);
    // PROBE PEEK of `n` bytes of a driver-state field from byte `byte` on,
    // into NAME.OUT; n = -1 for the whole field.
    void peek(const std::string& name, const std::string& field, int byte = 0, int n = -1);
    // PROBE POKE of bytes into a driver-state field.
    void poke(const std::string& field, int byte, const std::vector<uint8_t>& bytes);

    // Runs DOSBox to its end (or the hard timeout), then stops the
    // simulator. Call once.
    DosboxResult go();

    // Results.
    std::string out(const std::string& name) const;       // NAME.OUT as is
    // Line n (from 0) of NAME.OUT; "" when it has fewer. A program's
    // message after its banner is line 1.
    std::string out_line(const std::string& name, size_t n) const;
    int status(const std::string& name) const;            // 0-255, -1 when not written
    Screen screen(const std::string& name) const;         // NAME.SCR
    std::vector<uint8_t> peeked(const std::string& name) const;   // hex bytes of NAME.OUT
    uint32_t peeked_le(const std::string& name) const;    // the same, little-endian
    std::string file(const std::string& dosname) const;   // any file of the folder
    const DosboxResult& result() const { return res_; }
    bool overrun() const;                                  // "Overrun" in DOSBox's log

private:
    DosboxRun run_;
    TrxSim trx_;
    std::string serial_line_;
    std::string missing_;
    DosboxResult res_;
    std::vector<std::string> batch_;      // the steps, run as C:\\RUN.BAT
    bool have_probe_ = false;
    int settle_ticks_ = 0;
};

// The PC timer made `speedup` times faster (PROBE PIT): the divisor that
// does it (0 = 65536, the normal rate, for a speed-up of 1) and the ticks
// per second it gives.
uint16_t pit_divisor(uint16_t speedup);
double pit_ticks_per_s(uint16_t speedup);

// Text helpers.
std::string hex(uint32_t v, int digits = 0);
std::string hex_bytes(const std::vector<uint8_t>& b);    // "0A1B..."
// Every pair of hex digits in a text, in order, whitespace and separators
// skipped.
std::vector<uint8_t> parse_hex_bytes(const std::string& text);
// Splits on CR LF.
std::vector<std::string> dos_lines(const std::string& text);
// A register from a PROBE register line "AX=.... BX=....", -1 when absent.
int probe_reg(const std::string& line, const std::string& name);

}  // namespace bench
