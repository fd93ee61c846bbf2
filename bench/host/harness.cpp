/*
 * Turns a scenario into a DOS batch file, runs it in DOSBox and reads the results back from the
 * scenario folder. Calls on a Station before go() only queue batch lines or copy programs; go()
 * writes and runs them, and the reading methods then parse the files left behind. Peeks and pokes
 * need addresses in the resident driver, which come from the symbol table of the driver's ELF file
 * plus field offsets read from the DOS-compiled layout object. What cannot be found is collected
 * in missing_ instead of stopping the set-up.
 */
#include "bench/host/harness.h"
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include "bench/host/layout_fields.h"
#include "core/state.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// Returns what the command wrote to standard output. A command that cannot start gives an empty
// string, which callers see as no symbols found.
std::string run_capture(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string layout_object()
{
#ifdef SINTROVA_DOS_LAYOUT_OBJ
    return SINTROVA_DOS_LAYOUT_OBJ;
#else
    return "";
#endif
}

// Symbol sizes of the layout object, by name.
std::map<std::string, long> layout_symbols()
{
    std::map<std::string, long> sizes;
    std::string obj = layout_object();
    if (obj.empty() || !fs::exists(obj)) return sizes;
    // readelf -sW: Num: Value Size Type Bind Vis Ndx Name
    std::string text = run_capture("readelf -sW '" + obj + "' 2>/dev/null");
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        char num[32], value[32], type[32], bind[32], vis[32], ndx[32], name[256];
        long size;
        // The eight-field match drops readelf's heading, where "Size" is no number, and symbols
        // without a name.
        if (std::sscanf(l.c_str(), "%31s %31s %ld %31s %31s %31s %31s %255s", num, value, &size, type, bind,
                        vis, ndx, name) == 8 &&
            std::strncmp(name, "lay_", 4) == 0)
            sizes[name] = size;
    }
    return sizes;
}

}  // namespace

Layout host_layout()
{
    Layout l;
// The null pointer is never followed: sizeof and decltype do not evaluate their operand.
#define HOST_ROW(name, member) \
    l[#name] = FieldLayout{(int)offsetof(drvstate, member), (int)sizeof(((drvstate*)0)->member), \
                           (int)alignof(decltype(((drvstate*)0)->member))};
    DRVSTATE_FIELDS(HOST_ROW)
#undef HOST_ROW
    return l;
}

int host_sizeof_state() { return (int)sizeof(drvstate); }

Layout dos_layout()
{
    // readelf runs once per process, on the first call; later calls copy the cached map.
    static const Layout cached = [] {
        Layout l;
        auto sym = layout_symbols();
        for (const auto& [name, f] : host_layout()) {
            auto o = sym.find("lay_off_" + name);
            auto n = sym.find("lay_len_" + name);
            if (o == sym.end() || n == sym.end()) continue;
            // Each symbol's size is the value plus one, so size 1 means offset 0 and size 13 means
            // offset 12. Alignment is not recorded, hence the fixed 1.
            l[name] = FieldLayout{(int)o->second - 1, (int)n->second - 1, 1};
        }
        return l;
    }();
    return cached;
}

int dos_sizeof_state()
{
    auto sym = layout_symbols();
    auto s = sym.find("lay_sizeof");
    return s == sym.end() ? -1 : (int)s->second - 1;
}

long elf_symbol(const std::string& elf, const std::string& name)
{
    if (!fs::exists(elf)) return -1;
    std::string text = run_capture("nm '" + elf + "' 2>/dev/null");
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        char value[64], type[8], sym[512];
        // Undefined symbols have no value column in nm's output, so they yield two fields and are
        // passed over. The value is hexadecimal.
        if (std::sscanf(l.c_str(), "%63s %7s %511s", value, type, sym) == 3 && name == sym)
            return std::strtol(value, nullptr, 16);
    }
    return -1;
}

int resident_offset(const std::string& field, int byte)
{
    // The address of st is looked up once per process, so the ELF file must be in place before the
    // first call. The byte index is not checked against the field's size.
    static const long st_addr = elf_symbol(dos_bin_dir() + "/SINTROVA.elf", "st");
    Layout l = dos_layout();
    auto f = l.find(field);
    if (st_addr < 0 || f == l.end()) return -1;
    return (int)st_addr + f->second.off + byte;
}

// The timer reads a divisor of 0 as 65536. A speed-up of 4 gives 16384, about 72.8 ticks a second;
// the division rounds down, so 3 gives 21845.
uint16_t pit_divisor(uint16_t speedup) { return speedup <= 1 ? 0 : (uint16_t)(65536u / speedup); }

double pit_ticks_per_s(uint16_t speedup)
{
    const double pit_hz = 1193182.0;
    uint16_t d = pit_divisor(speedup);
    return pit_hz / (d ? d : 65536.0);
}

std::string Screen::text(int row, int col, int n) const
{
    std::string s;
    for (int i = 0; i < n; i++) s += ch(row, col + i);
    return s;
}

std::string hex(uint32_t v, int digits)
{
    char buf[16];
    // The digit count is a minimum width: 0x1234 with 2 digits still prints as 1234.
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

std::string hex_bytes(const std::vector<uint8_t>& b)
{
    std::string s;
    for (uint8_t x : b) s += hex(x, 2);
    return s;
}

std::vector<uint8_t> parse_hex_bytes(const std::string& text)
{
    std::vector<uint8_t> out;
    std::string run;
    auto flush = [&] {
        // Pairs are taken within one unbroken run of hex digits, and an odd last digit is dropped:
        // "0A1 B2" gives 0A and B2. Letters A to F inside words count too, so the text should hold
        // nothing but bytes.
        for (size_t i = 0; i + 1 < run.size(); i += 2) out.push_back((uint8_t)std::stoul(run.substr(i, 2), nullptr, 16));
        run.clear();
    };
    for (char c : text) {
        if (std::isxdigit((unsigned char)c)) run += c;
        else flush();
    }
    flush();
    return out;
}

int probe_reg(const std::string& line, const std::string& name)
{
    size_t p = line.find(name + "=");
    if (p == std::string::npos) return -1;
    // Takes the first match of the name and at most four hex digits after the equals sign, a
    // 16-bit register.
    return (int)std::strtol(line.substr(p + name.size() + 1, 4).c_str(), nullptr, 16);
}

std::vector<std::string> dos_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        // A last line without CR LF is kept, while a closing CR LF adds no empty line after it.
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

Station::Station(const std::string& name, const StationOptions& opt) : trx_(opt.trx)
{
    run_.folder = make_scenario_dir(name);
    run_.machine = opt.machine;
    // SINTROVA_DOSBOX_CYCLES overrides the budget, for measuring.
    const char* cyc = std::getenv("SINTROVA_DOSBOX_CYCLES");
    // A variable that is set but empty does not override the option.
    run_.cycles = cyc && *cyc ? cyc : opt.cycles;
    run_.cputype = opt.cputype;
    run_.timeout_s = opt.timeout_s;
    run_.display = opt.display;
    settle_ticks_ = opt.settle_ticks;
    // An explicit port goes before the simulator's own. With neither, port is 0 and COM1 is not
    // dialled at all.
    int port = opt.serial_port ? opt.serial_port : (trx_.listening() ? trx_.port() : 0);
    if (opt.serial && port) {
        serial_line_ = nullmodem_line(1, port);
        run_.config = {"[serial]", serial_line_};
    } else {
        run_.config = {"[serial]"};
        bool own_com1 = false;
        // rfind from position 0 is a prefix test. COM1 is disabled only when the options bring no
        // serial1 line, which would otherwise conflict.
        for (const auto& l : opt.ports) own_com1 = own_com1 || l.rfind("serial1=", 0) == 0;
        if (!own_com1) run_.config.push_back("serial1=disabled");
    }
    for (const auto& l : opt.ports) run_.config.push_back(l);
}

void Station::tool(const std::string& name)
{
    std::string src = dos_bin_dir() + "/" + name + ".COM";
    if (!fs::exists(src)) {
        missing_ += (missing_.empty() ? "" : ", ") + src;
        return;
    }
    put_file(run_.folder, src, name + ".COM");
    if (name == "PROBE") have_probe_ = true;
}

void Station::line(const std::string& l) { batch_.push_back(l); }

void Station::step(const std::string& name, const std::string& cmd)
{
    line(cmd + " > " + name + ".OUT");
    // DOSBox's shell opens a line's redirection even when its IF fails, so
    // every line appends to the marker (">>" never truncates) and tests a
    // closed range of statuses: exactly one line writes.
    std::string f = name + ".ST";
    // IF ERRORLEVEL k holds for any status of k or more, so each value is paired with the next one
    // as its upper limit. Status 20 passes 16 but not 32 and writes 16; 10 to 15 write 9. These
    // lines must directly follow the command whose status they test.
    std::vector<int> ks;
    for (int k = 1; k <= 9; k++) ks.push_back(k);
    for (int k = 16; k < 255; k += 16) ks.push_back(k);
    ks.push_back(255);
    line("if not errorlevel 1 echo 0>> " + f);
    for (size_t i = 0; i < ks.size(); i++) {
        std::string k = std::to_string(ks[i]);
        if (i + 1 == ks.size())
            line("if errorlevel " + k + " echo " + k + ">> " + f);
        else
            line("if errorlevel " + k + " if not errorlevel " + std::to_string(ks[i + 1]) + " echo " + k + ">> " + f);
    }
}

void Station::screen_dump(const std::string& name) { line("PROBE SCREEN " + name + ".SCR"); }

void Station::peek(const std::string& name, const std::string& field, int byte, int n)
{
    int off = resident_offset(field, byte);
    // An unknown field has size 0 here, making n meaningless, but its offset is then -1 and the
    // check below returns before n is used.
    if (n < 0) n = dos_layout()[field].size - byte;
    if (off < 0) {
        missing_ += (missing_.empty() ? "" : ", ") + std::string("offset of ") + field;
        return;
    }
    line("PROBE PEEK " + hex((uint32_t)off) + " " + hex((uint32_t)n) + " > " + name + ".OUT");
}

void Station::poke(const std::string& field, int byte, const std::vector<uint8_t>& bytes)
{
    int off = resident_offset(field, byte);
    if (off < 0) {
        missing_ += (missing_.empty() ? "" : ", ") + std::string("offset of ") + field;
        return;
    }
    line("PROBE POKE " + hex((uint32_t)off) + " " + hex_bytes(bytes));
}

DosboxResult Station::go()
{
    // Queued last, so it runs after every step of the scenario.
    if (have_probe_ && settle_ticks_ > 0) line("PROBE WAIT " + std::to_string(settle_ticks_));
    // The steps go into a batch file: DOSBox's AUTOEXEC holds only a few
    // kilobytes. Echo off keeps the screen still for the dumps.
    std::string bat = "@echo off\r\n";
    for (const auto& l : batch_) bat += l + "\r\n";
    bat += "exit\r\n";
    write_text(run_.folder + "/RUN.BAT", bat);
    run_.autoexec = {"RUN.BAT"};
    res_ = run_dosbox(run_);
    // The simulator must outlive DOSBox, as it holds the other end of COM1.
    trx_.stop();
    return res_;
}

std::string Station::file(const std::string& dosname) const { return read_text(run_.folder + "/" + dosname); }

std::string Station::out(const std::string& name) const { return file(name + ".OUT"); }

std::string Station::out_line(const std::string& name, size_t n) const
{
    const auto lines = dos_lines(out(name));
    return n < lines.size() ? lines[n] : "";
}

int Station::status(const std::string& name) const
{
    std::string t = file(name + ".ST");
    // An empty text means the step never ran or the file is absent; atoi alone would report that
    // as status 0.
    if (t.empty()) return -1;
    return std::atoi(t.c_str());
}

Screen Station::screen(const std::string& name) const { return Screen{file(name + ".SCR")}; }

std::vector<uint8_t> Station::peeked(const std::string& name) const { return parse_hex_bytes(out(name)); }

uint32_t Station::peeked_le(const std::string& name) const
{
    auto b = peeked(name);
    uint32_t v = 0;
    // The first byte is the lowest: 34 12 gives 0x1234. Bytes past the fourth are ignored, and no
    // bytes give 0.
    for (size_t i = 0; i < b.size() && i < 4; i++) v |= (uint32_t)b[i] << (8 * i);
    return v;
}

// Meaningful only after go(), which fills in the log.
bool Station::overrun() const { return res_.log.find("Overrun") != std::string::npos; }

}  // namespace bench
