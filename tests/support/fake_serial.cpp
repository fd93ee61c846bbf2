/*
 * Answers INT 14h on the simulated PC and models the rig that takes the bytes. install() hooks
 * service(), which checks a call against the expectation table if one is set, answers from the
 * table or the model, and logs the call. Written bytes pass through rig_bytes() to rig_command(),
 * which updates the rig or records garbage. All of this shares one static object that install()
 * clears, so expect() must come after install(), and verify() after the calls under test.
 */
#include "tests/support/fake_serial.h"
#include <gtest/gtest.h>
#include <cstring>
#include "platform/farmem.h"
#include "platform/host/pc.h"

namespace fake {

static Serial the;

Serial& serial() { return the; }

Exchange present(int16_t port, uint16_t ax) { return Exchange{0x04, 0x00, "", ax, port}; }
Exchange option(uint8_t opt, int16_t port) { return Exchange{0x09, opt, "", std::nullopt, port}; }
Exchange init(uint8_t line_byte, int16_t port) { return Exchange{0x00, line_byte, "", std::nullopt, port}; }
Exchange write(const std::string& bytes, int16_t port) { return Exchange{0x0A, 0x00, bytes, std::nullopt, port}; }
Exchange read(const std::string& answer, int16_t port) { return Exchange{0x0B, 0x00, answer, std::nullopt, port}; }

static std::string printable(const std::string& b)
{
    std::string t;
    char hex[8];
    for (unsigned char c : b) {
        if (c >= 0x20 && c < 0x7F) t += (char)c;
        else { std::snprintf(hex, sizeof hex, "\\x%02X", c); t += hex; }
    }
    return t;
}

// The host object behind ES:DI: the buffer whose far address the caller
// just made, or else plain simulated memory.
static uint8_t* buffer_at(const Regs& r)
{
    // Segment and offset must both match, or a pointer left from an earlier far address would be
    // taken for this call's buffer.
    const void* last = pc::s.far_of_last;
    if (last && r.es == pc::s.my_seg) {
        FarAddr a = far_of(pc::s.my_seg, last);
        if (a.off == r.di) return (uint8_t*)last;
    }
    return &pc::mem[pc::linear(far_addr(r.es, r.di))];
}

static bool digits(const std::string& s, size_t from, size_t n)
{
    // The length must fit exactly: for "FA" and eleven digits, 13 characters in all.
    if (s.size() != from + n) return false;
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// One ';'-terminated command (without its ';') reaches the rig.
static void rig_command(const std::string& c)
{
    // Band 0 also takes the commands that arrive before any "DCn;", while dc is still -1.
    RigBand& b = the.band[the.dc == 1 ? 1 : 0];
    if (c == "DC0" || c == "DC1") the.dc = c[2] - '0';
    else if (c.size() == 3 && c[0] == 'M' && c[1] == 'D' && c[2] >= '1' && c[2] <= '9') b.mode = c[2] - '0';
    else if (c == "FN0" || c == "FN1") b.fn = c[2] - '0';
    else if ((c.rfind("FA", 0) == 0 || c.rfind("FB", 0) == 0) && digits(c, 2, 11)) {
        // Eleven digits can exceed 32 bits and keep only the low 32 here (04294967296 gives 0);
        // last_freq_cmd holds the full text.
        uint32_t hz = (uint32_t)std::stoull(c.substr(2));
        (c[1] == 'A' ? b.fa : b.fb) = hz;
        b.last_freq_cmd = c + ";";
    } else if (c == "IF") {
        if (the.answers) {
            // Length 38 gives "IF", 35 zeros and ';'. The final substr() matters below three:
            // length 2 queues just "IF".
            std::string a = "IF";
            while (a.size() + 1 < the.answer_len) a += '0';
            a += ';';
            the.rx += a.substr(0, the.answer_len);
        }
    } else {
        the.garbage.push_back(printable(c + ";"));
        return;
    }
    the.commands.push_back(c + ";");
}

static void rig_bytes(const std::string& bytes)
{
    // A command may be split over several writes, so its unfinished tail waits in `partial` for
    // the next one.
    the.wire += bytes;
    for (char ch : bytes) {
        if (ch == ';') { rig_command(the.partial); the.partial.clear(); }
        else the.partial += ch;
    }
}

static std::string describe(const Regs& r)
{
    char t[64];
    std::snprintf(t, sizeof t, "AX=%04X CX=%04X DX=%04X", r.ax, r.cx, r.dx);
    return t;
}

// Matches a call against the next table entry; a mismatch fails the test.
static const Exchange* scripted(const Regs& r, const std::string& written)
{
    if (!the.scripted) return nullptr;
    if (the.used >= the.script.size()) {
        // Past the table's end the test has failed, but the null return lets the model still
        // answer the call.
        ADD_FAILURE() << "unexpected INT 14h call " << describe(r) << " \"" << printable(written) << "\"";
        return nullptr;
    }
    // The entry is used up even when the checks below fail, so later calls keep their places in
    // the table.
    const Exchange& e = the.script[the.used++];
    EXPECT_EQ(hi(r.ax), e.fn) << "exchange " << the.used - 1 << ": " << describe(r);
    if (e.al) {
        EXPECT_EQ(lo(r.ax), *e.al) << "exchange " << the.used - 1 << ": " << describe(r);
    }
    EXPECT_EQ(r.dx, (uint16_t)(e.port - 1)) << "exchange " << the.used - 1;
    if (e.fn == 0x0A) {
        EXPECT_EQ(printable(written), printable(e.data)) << "exchange " << the.used - 1;
    }
    return &e;
}

static void service(Regs& r)
{
    Call call;
    call.in = r;
    uint8_t fn = hi(r.ax);
    // Taken before the switch changes CX, so the log holds all bytes offered, even those the ring
    // then refuses.
    if (fn == 0x0A) call.written.assign((const char*)buffer_at(r), r.cx);
    const Exchange* e = scripted(r, call.written);

    switch (fn) {
    case 0x04:
        r.ax = the.present ? 0xAA55 : 0x0000;
        break;
    case 0x0A: {
        // With room for 10 and 16 bytes offered, the rig gets 10, CX returns 10 and the room falls
        // to 0. The room stays used up until a test sets it again.
        size_t took = std::min(call.written.size(), the.tx_room);
        the.tx_room -= took;
        rig_bytes(call.written.substr(0, took));
        r.cx = (uint16_t)took;
        break;
    }
    case 0x0B: {
        call.read_room = r.cx;
        // A table entry supplies the answer itself and leaves `rx` alone; without one, the bytes
        // handed over are removed from `rx`, and the rest wait for the next read.
        std::string from = e ? e->data : the.rx;
        size_t n = std::min<size_t>(from.size(), r.cx);
        std::memcpy(buffer_at(r), from.data(), n);
        if (!e) the.rx.erase(0, n);
        r.cx = (uint16_t)n;
        break;
    }
    default:
        r.ax &= 0x00FF;   // status: all clear
        break;
    }
    // After the switch, so that an AX stated in the table overrides the model's.
    if (e && e->ax) r.ax = *e->ax;
    r.flags = 0;
    call.out = r;
    the.calls.push_back(call);
}

Serial& install()
{
    // Assigned in place: references from earlier calls stay valid but now see the cleared state.
    the = Serial{};
    pc::s.int14 = service;
    return the;
}

void expect(const std::vector<Exchange>& table)
{
    the.script = table;
    the.used = 0;
    the.scripted = true;
}

void verify()
{
    for (size_t i = the.used; i < the.script.size(); ++i)
        ADD_FAILURE() << "unused exchange " << i << ": AH=" << (int)the.script[i].fn << " \""
                      << printable(the.script[i].data) << "\"";
    EXPECT_TRUE(the.garbage.empty()) << "bytes the rig cannot take: " << (the.garbage.empty() ? "" : the.garbage[0]);
}

std::string commands_since(size_t from)
{
    std::string t;
    for (size_t i = from; i < the.commands.size(); ++i) t += the.commands[i];
    return t;
}

}  // namespace fake
