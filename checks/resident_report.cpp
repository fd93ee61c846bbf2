// What SINTROVA.COM keeps resident, and whether a work pass fits its stack.
//
// Run after the link (a build step of SINTROVA). Prints:
//  - the resident code and data, and the memory kept on going resident
//    (program segment prefix included), against its target;
//  - resident code that only the installer reaches (it could be transient),
//    assembly routines included, and the alignment padding between the
//    resident input sections;
//  - the worst-case stack depth of a work pass along the call graph of the
//    linked program (objdump -d), each compiled function's frame taken from
//    its -fstack-usage file and each assembly routine's from the table
//    below, plus an allowance for what runs on the driver's stack meanwhile;
//  - the depth the hooks use on the interrupted program's stack.
// Fails (exit status 1, no report file) when the pass does not fit between
// the end of the resident data and the driver's stack top, when its depth
// cannot be bounded (indirect call, recursion, unknown or unbounded frame),
// or when a resident section refers to a transient one or to a symbol that
// no object defines, but the start-up symbols: the transient part is gone
// once the driver is resident. What is transient is told by the section's
// name alone (platform/part.h): .transient and what begins with .transient.
//
// resident_report --elf SINTROVA.elf [--out FILE] [--target-kept N]
//                 --objects OBJ...
#include <cctype>
#include <cxxabi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bytes each assembly routine of the work pass puts on the stack, return
// address included; the register-block routines (platform/dos/intcall.inc:
// return 4, EBP EBX ESI EDI 16, DS ES 4,
// BX DS 4 until the interrupt, whose frame is 6).
const std::map<std::string, int> ASM_FRAMES = {
    {"int14_call", 4 + 16 + 4 + 4 + 6},
    {"int21_call", 4 + 16 + 4 + 4 + 6},
    {"int64_call", 4 + 16 + 4 + 4 + 6},
    // platform/dos/digits.S: return 4, BX SI DI BP 8, the separator and the sign 4;
    // return 4.
    {"far_fields", 4 + 8 + 4},
    {"dec10", 4},
};
// What inline assembly in compiled functions pushes beyond the frame the
// compiler reports: the extended-error calls keep the record's address,
// EBP, DS and ES (and DS only for 5D0Ah) and take DOS's interrupt frame;
// the serial block call keeps EBP,
// DS and ES, passes DS on to ES and takes the interrupt's frame.
const std::map<std::string, int> INLINE_ASM_PUSHES = {
    {"int14_block", 4 + 2 + 2 + 2 + 6},
    {"dos_xerror_get", 2 + 4 + 2 + 2 + 6},
    {"dos_xerror_set", 4 + 2 + 6},
};
// The hooks' pushes on the stack they are entered on (resident/platform/dos/hooks.S):
// interrupt frame 6, pushal 32, DS ES FS GS 8, then pushf 2 and a far call
// 4 into the previous handler.
const int HOOK_FRAME = 6 + 32 + 8 + 6;
// What others put on the driver's stack while a pass runs, beyond the
// pass's own frames, all taken as if at once (the worst case):
//  - the serial BIOS extension and DOS serving the pass's INT 14h and
//    INT 21h calls (DOS moves to a stack of its own for 59h and 5D0Ah; the
//    serial extension need not);
const int SERVICES = 128;
//  - a timer tick during a pass from the idle hook (the PIC is open there):
//    the BIOS handler's frame and pushes, the timer hook itself (measured
//    below), the previous INT 1Ch handler (the partner's) and the service
//    interrupt it may call;
const int BIOS_TIMER = 6 + 16;
const int PREVIOUS_1C = 64;
//  - the serial extension's interrupt handler.
const int SERIAL_IRQ = 64;
// The service interrupt: interrupt frame 6, and the three registers that
// function 03h keeps on its caller's stack (the others push less).
const int ISR64_FRAME = 6 + 6;
// Start-up symbols a resident object may leave to the linker: crt0 jumps to
// the transient start-up once.
const std::set<std::string> ALLOWED_EXTERNAL = {"start_program"};
// C names (extern "C" in the sources), so that no mangling is spelt here.
const std::string PASS = "sintrova_work";
const std::string TAKE_SP = "stack_pointer";
// The installer's last step, run on the driver's stack (run_on_driver_stack).
const std::string GO_RESIDENT = "go_resident";

std::string run(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) {
        std::fprintf(stderr, "resident_report: failed: %s\n", cmd.c_str());
        std::exit(1);
    }
    return out;
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string x;
    while (in >> x) w.push_back(x);
    return w;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) v.push_back(l);
    return v;
}

// `name` of a function as the source calls it: demangled, without its
// parameter list and return type.
std::string base_name(const std::string& sym)
{
    int status = 0;
    char* d = abi::__cxa_demangle(sym.c_str(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : sym;
    std::free(d);
    size_t paren = s.find('(');
    if (paren != std::string::npos) s.erase(paren);
    size_t space = s.rfind(' ');
    if (space != std::string::npos) s.erase(0, space + 1);
    return s;
}

struct Program {
    std::map<std::string, uint32_t> addr, size;       // linked symbols
    std::map<std::string, std::set<std::string>> calls;
    std::set<std::string> indirect;                   // functions with an indirect call
    std::map<std::string, int> frame;                 // from the .su files
    std::set<std::string> unbounded, functions;
    std::set<std::string> assembly;                   // text symbols without a size: routines and their labels
};

// Compiled functions and data have their sizes in the symbol table;
// assembly routines have none, so a global text symbol without one reaches
// to the next symbol that is global or sized (an assembly file's local
// labels lie inside its routines).
void read_symbols(Program& p, const std::string& elf)
{
    std::vector<std::pair<uint32_t, std::string>> unsized;
    std::set<uint32_t> starts;
    for (const auto& l : lines(run("nm -S '" + elf + "'"))) {
        auto w = words(l);
        if (w.size() == 4) {
            const uint32_t a = (uint32_t)std::stoul(w[0], nullptr, 16);
            p.addr[w[3]] = a;
            p.size[w[3]] = (uint32_t)std::stoul(w[1], nullptr, 16);
            starts.insert(a);
        } else if (w.size() == 3) {
            const uint32_t a = (uint32_t)std::stoul(w[0], nullptr, 16);
            p.addr[w[2]] = a;
            if (w[1] == "T" || w[1] == "t") p.assembly.insert(w[2]);
            if (std::isupper((unsigned char)w[1][0])) {
                starts.insert(a);
                if (w[1] == "T") unsized.push_back({a, w[2]});
            }
        }
    }
    for (const auto& [a, name] : unsized) {
        auto next = starts.upper_bound(a);
        if (next != starts.end()) p.size[name] = *next - a;
    }
}

void read_calls(Program& p, const std::string& elf)
{
    static const std::regex head(R"(^[0-9a-f]+ <([^>]+)>:$)");
    static const std::regex insn(R"(^\s*[0-9a-f]+:\s+(\S+)\s+(.*)$)");
    static const std::regex target(R"(<([^>+]+)>)");
    std::string current;
    for (const auto& l : lines(run("objdump -d -M i8086 --no-show-raw-insn '" + elf + "'"))) {
        std::smatch m;
        if (std::regex_match(l, m, head)) {
            current = m[1];
            p.calls[current];
            continue;
        }
        if (current.empty() || !std::regex_match(l, m, insn)) continue;
        const std::string op = m[1], args = m[2];
        const bool call = op.rfind("call", 0) == 0 || op.rfind("lcall", 0) == 0;
        // Jumps, and in assembly routines the conditional jumps between
        // their labels (in compiled code they stay inside the function).
        if (!call && op.rfind("jmp", 0) != 0 && !(op[0] == 'j' && p.assembly.count(current))) continue;
        if (args.find('*') != std::string::npos) {
            if (call) p.indirect.insert(current);
            continue;
        }
        std::smatch t;
        if (std::regex_search(args, t, target) && t[1] != current) p.calls[current].insert(t[1]);
    }
}

// Frames by function name per object: the .su file lies beside the object.
void read_frames(Program& p, const std::vector<std::string>& objects)
{
    for (const auto& obj : objects) {
        std::string su = obj;
        for (const char* ext : {".obj", ".o"}) {
            size_t n = std::string(ext).size();
            if (su.size() > n && su.compare(su.size() - n, n, ext) == 0) {
                su.erase(su.size() - n);
                break;
            }
        }
        su += ".su";
        std::ifstream in(su);   // none for an assembly file
        std::map<std::string, int> by_name;
        std::set<std::string> open;
        std::string l;
        while (std::getline(in, l)) {
            // file:line:col:signature <TAB> bytes <TAB> kind
            size_t t1 = l.find('\t'), t2 = l.find('\t', t1 + 1);
            if (t1 == std::string::npos || t2 == std::string::npos) continue;
            std::string sig = l.substr(0, t1);
            for (int i = 0; i < 3; ++i) sig.erase(0, sig.find(':') + 1);
            size_t paren = sig.find('(');
            if (paren != std::string::npos) sig.erase(paren);
            size_t space = sig.rfind(' ');
            if (space != std::string::npos) sig.erase(0, space + 1);
            int bytes = std::atoi(l.substr(t1 + 1, t2 - t1 - 1).c_str());
            by_name[sig] = std::max(by_name[sig], bytes);
            const std::string kind = l.substr(t2 + 1);
            if (kind.find("dynamic") != std::string::npos && kind.find("bounded") == std::string::npos)
                open.insert(sig);
        }
        for (const auto& dl : lines(run("nm --defined-only '" + obj + "'"))) {
            auto w = words(dl);
            if (w.size() != 3 || std::string("TtWw").find(w[1][0]) == std::string::npos) continue;
            p.functions.insert(w[2]);
            const std::string name = base_name(w[2]);
            auto f = by_name.find(name);
            if (f != by_name.end()) p.frame[w[2]] = std::max(p.frame[w[2]], f->second);
            if (open.count(name)) p.unbounded.insert(w[2]);
        }
    }
}

int own_frame(const Program& p, const std::string& fn, int fallback = -1)
{
    auto f = p.frame.find(fn);
    if (f != p.frame.end()) {
        auto extra = INLINE_ASM_PUSHES.find(fn);
        return f->second + (extra != INLINE_ASM_PUSHES.end() ? extra->second : 0);
    }
    auto a = ASM_FRAMES.find(fn);
    if (a != ASM_FRAMES.end()) return a->second;
    return fallback;
}

// Deepest stack use from the entry of fn, and the path that takes it.
int deepest(const Program& p, const std::string& fn, std::vector<std::string>& path,
            std::set<std::string>& problems, std::vector<std::string>& stack)
{
    for (const auto& s : stack)
        if (s == fn) {
            problems.insert("recursion through " + base_name(fn));
            return 0;
        }
    if (p.unbounded.count(fn)) problems.insert("frame of " + base_name(fn) + " has no bound");
    if (p.indirect.count(fn)) problems.insert("indirect call in " + base_name(fn));
    int own = own_frame(p, fn);
    if (own < 0) {
        problems.insert("no frame size known for " + fn);
        own = 0;
    }
    int best = 0;
    std::vector<std::string> best_path;
    stack.push_back(fn);
    auto c = p.calls.find(fn);
    if (c != p.calls.end())
        for (const auto& callee : c->second) {
            std::vector<std::string> sub;
            int d = deepest(p, callee, sub, problems, stack);
            if (d > best) best = d, best_path = sub;
        }
    stack.pop_back();
    path = {fn};
    path.insert(path.end(), best_path.begin(), best_path.end());
    return own + best;
}

// Deepest stack use from the entry of fn to the entry of target; -1 when
// fn does not lead there.
int depth_to(const Program& p, const std::string& fn, const std::string& target, std::set<std::string>& on_path)
{
    if (fn == target) return 0;
    if (on_path.count(fn)) return -1;
    on_path.insert(fn);
    int best = -1;
    auto c = p.calls.find(fn);
    if (c != p.calls.end())
        for (const auto& callee : c->second) best = std::max(best, depth_to(p, callee, target, on_path));
    on_path.erase(fn);
    return best < 0 ? -1 : own_frame(p, fn, 0) + best;
}

std::set<std::string> reachable(const Program& p, const std::vector<std::string>& roots)
{
    std::set<std::string> seen;
    std::vector<std::string> todo = roots;
    while (!todo.empty()) {
        std::string f = todo.back();
        todo.pop_back();
        if (!seen.insert(f).second) continue;
        auto c = p.calls.find(f);
        if (c != p.calls.end()) todo.insert(todo.end(), c->second.begin(), c->second.end());
    }
    return seen;
}

bool is_transient(const std::string& section)
{
    return section == ".transient" || section.rfind(".transient.", 0) == 0;
}

// Sections that end up in the program's memory; the others (debugging
// information, notes) may name anything.
bool is_loaded(const std::string& section)
{
    for (const char* skip : {".debug", ".note", ".comment", ".group", ".stab", ".eh_frame"})
        if (section.rfind(skip, 0) == 0) return false;
    return true;
}

// Each object's symbols by the section that defines them (objdump -t:
// address, flags, section, size, name), and its relocations by the section
// they patch (objdump -r). A reference from a resident section must reach
// a resident one.
std::vector<std::string> transient_references(const std::vector<std::string>& objects)
{
    static const std::regex sym(R"(^[0-9a-f]+ (.{7}) (\S+)\s+[0-9a-f]+\s+(\S+)$)");
    static const std::regex head(R"(^RELOCATION RECORDS FOR \[(\S+)\]:$)");
    static const std::regex rel(R"(^[0-9a-f]+ \S+\s+([^+\s-]+)\S*$)");
    struct Object {
        std::map<std::string, std::string> local;   // symbol -> section
        std::vector<std::pair<std::string, std::string>> refs;   // section, symbol or section
    };
    std::map<std::string, std::string> global;
    std::vector<Object> objs;
    for (const auto& obj : objects) {
        Object o;
        std::smatch m;
        for (const auto& l : lines(run("objdump -t '" + obj + "'"))) {
            if (!std::regex_match(l, m, sym) || m[2] == "*UND*") continue;
            const std::string flags = m[1], section = m[2], name = m[3];
            o.local[name] = section;
            if (flags[0] == 'g' || flags[1] == 'w' || flags[0] == 'u') global[name] = section;
        }
        std::string current;
        for (const auto& l : lines(run("objdump -r '" + obj + "'"))) {
            if (std::regex_match(l, m, head)) current = m[1];
            else if (!current.empty() && !is_transient(current) && is_loaded(current) && std::regex_match(l, m, rel))
                o.refs.push_back({current, m[1]});
        }
        objs.push_back(o);
    }
    std::set<std::string> out;
    for (const auto& o : objs)
        for (const auto& [from, to] : o.refs) {
            if (ALLOWED_EXTERNAL.count(to)) continue;
            std::string where;
            if (is_transient(to)) where = to;   // a section's own symbol
            else if (auto l = o.local.find(to); l != o.local.end()) where = l->second;
            else if (auto g = global.find(to); g != global.end()) where = g->second;
            else {
                out.insert(to + " (defined nowhere)");
                continue;
            }
            if (is_transient(where)) out.insert(to + " (" + where + ", from " + from + ")");
        }
    return {out.begin(), out.end()};
}

// The input sections of the resident part, from the link map (those listed
// between the start of .resident and __resident_end): address, size and
// the file they come from.
struct MapSection {
    uint32_t addr, size;
    std::string file;
};

std::vector<MapSection> resident_sections(const std::string& map_path)
{
    static const std::regex one(R"(^ \.\S+\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)$)");
    static const std::regex cont(R"(^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)$)");
    std::ifstream in(map_path);
    std::vector<MapSection> v;
    std::string l;
    bool inside = false, pending = false;
    while (std::getline(in, l)) {
        if (l.rfind(".resident", 0) == 0) inside = true;
        if (!inside) continue;
        if (l.find("__resident_end") != std::string::npos) break;
        std::smatch m;
        const bool hit = std::regex_match(l, m, one) || (pending && std::regex_match(l, m, cont));
        pending = !hit && l.size() > 1 && l[0] == ' ' && l[1] == '.' && l.find(' ', 2) == std::string::npos;
        if (hit) v.push_back({(uint32_t)std::stoul(m[1], nullptr, 16), (uint32_t)std::stoul(m[2], nullptr, 16), m[3]});
    }
    return v;
}

// Bytes each object file puts into the resident part.
std::vector<std::pair<uint32_t, std::string>> resident_by_file(const std::vector<MapSection>& sections)
{
    std::map<std::string, uint32_t> bytes;
    for (const auto& sec : sections) {
        std::string file = sec.file;
        if (file.find(".o") == std::string::npos) continue;
        file.erase(0, file.rfind('/') + 1);
        for (const char* ext : {".obj", ".o"})
            if (file.size() > std::string(ext).size() && file.compare(file.size() - std::string(ext).size(), std::string(ext).size(), ext) == 0)
                file.erase(file.size() - std::string(ext).size());
        bytes[file] += sec.size;
    }
    std::vector<std::pair<uint32_t, std::string>> out;
    for (const auto& [f, b] : bytes)
        if (b) out.push_back({b, f});
    std::sort(out.rbegin(), out.rend());
    return out;
}

// Bytes between the resident input sections that alignment leaves empty.
uint32_t resident_padding(const std::vector<MapSection>& sections)
{
    uint32_t end = 0, pad = 0;
    for (const auto& sec : sections) {
        if (!sec.size) continue;
        if (end && sec.addr > end) pad += sec.addr - end;
        end = sec.addr + sec.size;
    }
    return pad;
}

std::string hex4(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04Xh", v);
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string elf, out_path;
    // What the station's driver may keep of DOS's memory, PSP included.
    int target_kept = 7200;
    std::vector<std::string> objects, *list = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--elf" && i + 1 < argc) elf = argv[++i], list = nullptr;
        else if (a == "--out" && i + 1 < argc) out_path = argv[++i], list = nullptr;
        else if (a == "--target-kept" && i + 1 < argc) target_kept = std::atoi(argv[++i]), list = nullptr;
        else if (a == "--objects") list = &objects;
        else if (list) list->push_back(a);
        else {
            std::fprintf(stderr, "resident_report: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (elf.empty()) {
        std::fprintf(stderr, "usage: resident_report --elf ELF [--out FILE] --objects OBJ...\n");
        return 2;
    }

    Program p;
    read_symbols(p, elf);
    read_calls(p, elf);
    read_frames(p, objects);
    std::vector<std::string> failures;

    const uint32_t res_end = p.addr["__resident_end"], stack_top = p.addr["__stack_top"];
    // The driver's stack pointer as go_resident takes it: the installer
    // switches to the driver's stack at its top and calls go_resident
    // there; then the deepest path from there to stack_pointer(). Frames
    // count their return addresses.
    std::set<std::string> on_path;
    int installer = depth_to(p, GO_RESIDENT, TAKE_SP, on_path);
    if (installer < 0) {
        failures.push_back("no path from go_resident to stack_pointer(): the driver's stack top is unknown");
        installer = 0;
    }
    installer += own_frame(p, TAKE_SP, 4);
    const int mystack = (int)stack_top - installer;
    // The PSP is offset 0 of the program segment: offsets count from it.
    const int kept_paras = (mystack + 15) / 16;
    const int kept = kept_paras * 16;
    const int room = mystack - (int)res_end;

    std::set<std::string> problems;
    std::vector<std::string> pass_path, stack;
    const int pass_depth = deepest(p, PASS, pass_path, problems, stack) + 4;   // + the hook's calll

    std::set<std::string> ignored;
    std::vector<std::string> unused;
    const int decide = std::max({deepest(p, "tick_decide", unused, ignored, stack),
                                 deepest(p, "idle_decide", unused, ignored, stack),
                                 deepest(p, "work_light", unused, ignored, stack),
                                 deepest(p, "pass_done", unused, ignored, stack)});
    const int foreign = HOOK_FRAME + decide;
    const int tick = BIOS_TIMER + foreign + PREVIOUS_1C + ISR64_FRAME;
    const int others = SERVICES + tick + SERIAL_IRQ;
    const int need = pass_depth + others;

    // Resident code that nothing resident reaches: only the installer uses it.
    // (crt0's _start runs once too, but it is the program's first bytes.)
    std::set<std::string> live = reachable(p, {PASS, "isr1C", "isr28", "isr64"});
    live.insert("_start");
    std::vector<std::pair<uint32_t, std::string>> installer_only;
    uint32_t installer_only_bytes = 0;
    for (const auto& [sym, a] : p.addr) {
        if (a < 0x100 || a >= res_end || !p.functions.count(sym) || !p.size.count(sym)) continue;
        if (live.count(sym)) continue;
        installer_only.push_back({p.size[sym], sym});
        installer_only_bytes += p.size[sym];
    }
    std::sort(installer_only.rbegin(), installer_only.rend());

    std::ostringstream r;
    r << "SINTROVA.COM resident report\n";
    r << "  resident code and data    0100h.." << hex4(res_end) << "  " << res_end - 0x100 << " bytes\n";
    r << "  driver stack top          " << hex4(mystack) << " (go_resident's frames " << installer << " bytes below "
      << hex4(stack_top) << ")\n";
    r << "  kept resident             " << kept << " bytes, " << kept_paras << " paragraphs (PSP included; target "
      << target_kept;
    if (kept > target_kept) r << ", over by " << kept - target_kept;
    r << ")\n";
    std::string map_path = elf;
    if (map_path.size() > 4 && map_path.compare(map_path.size() - 4, 4, ".elf") == 0) map_path.replace(map_path.size() - 4, 4, ".map");
    const auto sections = resident_sections(map_path);
    const auto by_file = resident_by_file(sections);
    if (!by_file.empty()) {
        r << "  resident by file         ";
        for (const auto& [b, f] : by_file) r << " " << f << " " << b;
        r << "\n";
    }
    r << "  alignment padding         " << resident_padding(sections) << " bytes\n";
    if (!installer_only.empty()) {
        r << "  resident, installer only  " << installer_only_bytes << " bytes:";
        for (const auto& [size, sym] : installer_only) r << " " << base_name(sym) << " " << size;
        r << "\n";
    }
    r << "  work pass, worst case     " << pass_depth << " bytes:";
    for (size_t i = 0; i < pass_path.size(); ++i) r << (i ? " > " : " ") << base_name(pass_path[i]);
    r << "\n";
    r << "  + others on that stack    " << others << " bytes (services " << SERVICES << ", a tick " << tick
      << ", the serial interrupt " << SERIAL_IRQ << ")\n";
    r << "  driver stack room         " << room << " bytes, " << room - need << " to spare\n";
    r << "  interrupted stacks        hooks " << foreign << " bytes, service interrupt " << ISR64_FRAME << " bytes\n";

    for (const auto& pr : problems) failures.push_back(pr);
    if (kept > target_kept)
        failures.push_back("the driver keeps " + std::to_string(kept) + " bytes resident, over its " +
                           std::to_string(target_kept));
    if (need > room)
        failures.push_back("a work pass needs " + std::to_string(need) + " bytes of stack, the driver has " +
                           std::to_string(room));
    const auto ext = transient_references(objects);
    if (ext.empty()) {
        r << "  resident references       none outside the resident part\n";
    } else {
        std::string s = "resident sections refer to symbols outside the resident part:";
        for (const auto& e : ext) s += " " + e;
        failures.push_back(s);
    }

    std::fputs(r.str().c_str(), stdout);
    for (const auto& f : failures) std::fprintf(stderr, "resident_report: error: %s\n", f.c_str());
    if (!out_path.empty()) {
        std::remove(out_path.c_str());
        if (failures.empty()) std::ofstream(out_path) << r.str();
    }
    return failures.empty() ? 0 : 1;
}
