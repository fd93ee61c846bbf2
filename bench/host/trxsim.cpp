#include "bench/host/trxsim.h"
#include "bench/host/process.h"
#include <cstdio>

namespace bench {

namespace {

std::string digits(uint64_t v, int n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", n, (unsigned long long)v);
    return buf;
}

// One row per command the rig knows: its two letters, the number of digits
// its argument has when it sets something (0: query only), the setter
// (returns false for an argument the rig refuses) and the query answer.
struct CmdRow {
    const char* name;
    int ndigits;
    bool (*set)(TrxModel&, uint64_t);
    std::string (*query)(const TrxModel&);
};

TrxBand& cur(TrxModel& m) { return m.bands[m.band]; }
const TrxBand& cur(const TrxModel& m) { return m.bands[m.band]; }

const CmdRow cmd_table[] = {
    {"DC", 1,
     [](TrxModel& m, uint64_t v) { if (v > 1) return false; m.band = (int)v; return true; },
     [](const TrxModel& m) { return "DC" + digits(m.band, 1) + ";"; }},
    {"MD", 1,
     [](TrxModel& m, uint64_t v) { if (v == 0) return false; cur(m).mode = (int)v; return true; },
     [](const TrxModel& m) { return "MD" + digits(cur(m).mode, 1) + ";"; }},
    {"FN", 1,
     [](TrxModel& m, uint64_t v) { if (v > 1) return false; cur(m).fn = (int)v; return true; },
     [](const TrxModel& m) { return "FN" + digits(cur(m).fn, 1) + ";"; }},
    {"FA", 11,
     [](TrxModel& m, uint64_t v) { cur(m).fa = v; return true; },
     [](const TrxModel& m) { return "FA" + digits(cur(m).fa, 11) + ";"; }},
    {"FB", 11,
     [](TrxModel& m, uint64_t v) { cur(m).fb = v; return true; },
     [](const TrxModel& m) { return "FB" + digits(cur(m).fb, 11) + ";"; }},
    {"IF", 0, nullptr,
     [](const TrxModel& m) { return trx_if_answer(m); }},
};

bool all_digits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool trx_driver_text(const std::string& raw)
{
    static const char* const fixed[] = {"DC0;", "DC1;", "MD1;", "MD2;", "MD3;", "MD4;", "MD7;", "FN0;", "FN1;", "IF;"};
    for (const char* t : fixed)
        if (raw == t) return true;
    if (raw.size() != 14 || raw[0] != 'F' || (raw[1] != 'A' && raw[1] != 'B') || raw[13] != ';') return false;
    std::string digits = raw.substr(2, 11);
    return all_digits(digits) && digits.find_first_not_of('0') != std::string::npos;
}

std::string trx_if_answer(const TrxModel& m)
{
    const TrxBand& b = cur(m);
    uint64_t f = b.fn == 1 ? b.fb : b.fa;
    // IF, frequency (11), step (4), RIT/XIT offset (6), RIT, XIT, memory
    // bank, channel (2), TX/RX, mode, function, scan, split, tone, tone
    // number (2), shift, ";" = 38 bytes.
    std::string a = "IF" + digits(f, 11) + "    " + "+00000" + "0" + "0" + "0" + "00" + "0" +
                    digits(b.mode % 10, 1) + digits(b.fn % 10, 1) + "0" + "0" + "0" + "00" + "0" + ";";
    return a;
}

std::string TrxModel::execute(const std::string& raw, int64_t ms)
{
    // Bytes that pad a short block (zero bytes, blanks) precede the next
    // command on the line; they are not part of it.
    size_t i = 0;
    while (i < raw.size() && (raw[i] == '\0' || raw[i] == ' ' || raw[i] == '\r' || raw[i] == '\n')) i++;
    std::string cmd = raw.substr(i);
    TrxCommand rec{ms, pending_start, cmd, false, trx_driver_text(raw)};
    std::string answer;
    std::string body = cmd.size() ? cmd.substr(0, cmd.size() - 1) : cmd;   // without ";"
    for (const CmdRow& row : cmd_table) {
        if (body.size() < 2 || body.compare(0, 2, row.name) != 0) continue;
        std::string arg = body.substr(2);
        if (arg.empty()) {
            rec.known = true;
            answer = row.query(*this);
        } else if (row.set && (int)arg.size() == row.ndigits && all_digits(arg)) {
            rec.known = row.set(*this, std::stoull(arg));
        }
        break;
    }
    if (!rec.known) answer = "?;";
    log.push_back(rec);
    if (mode == TrxMode::silent) return "";
    if (mode == TrxMode::long_answer && body == "IF") answer += "FA" + digits(cur(*this).fa, 11) + ";";
    return answer;
}

std::string TrxModel::feed(const std::string& bytes, int64_t ms)
{
    std::string out;
    for (char c : bytes) {
        if (pending.empty() || pending.find_first_not_of(std::string(" \r\n\0", 4)) == std::string::npos)
            pending_start = ms;   // fill bytes do not start a command
        pending += c;
        if (c == ';') {
            out += execute(pending, ms);
            pending.clear();
        }
    }
    return out;
}

std::string trx_joined(const std::vector<TrxCommand>& cmds)
{
    std::string s;
    for (const auto& c : cmds) s += c.text;
    return s;
}

TrxSim::TrxSim(const TrxSimOptions& opt) : opt_(opt)
{
    model_.mode = opt.mode;
    line_.start(opt.port, [this] { run(); });
}

int64_t TrxSim::now_ms() const
{
    return line_.elapsed_ns() / 1000000;
}

void TrxSim::run()
{
    FILE* logf = opt_.log_path.empty() ? nullptr : std::fopen(opt_.log_path.c_str(), "w");
    size_t logged = 0;
    PeerHandler peer;
    peer.admit = [this] {
        if (dropped_) return false;   // a dropped line stays dead: refuse the redial
        connections_++;
        return true;
    };
    peer.bytes = [&](const char* data, size_t n, bool* drop) {
        std::lock_guard<std::mutex> lk(mu_);
        std::string answer;
        int64_t t = now_ms();
        // Byte by byte, so that a drop after N commands loses what
        // follows the Nth command in the same segment.
        for (size_t i = 0; i < n && !*drop; i++) {
            received_ += data[i];
            answer += model_.feed(std::string(1, data[i]), t);
            if (opt_.drop_after >= 0 && (int)model_.log.size() >= opt_.drop_after) *drop = true;
        }
        if (logf) {
            for (; logged < model_.log.size(); logged++)
                std::fprintf(logf, "%lld %s\n", (long long)model_.log[logged].ms,
                             model_.log[logged].text.c_str());
            std::fflush(logf);
        }
        if (*drop) dropped_ = true;   // before the close: the peer may look at once
        return answer;                // answers up to the last command before a drop
    };
    serve_peers(line_, peer);
    if (logf) std::fclose(logf);
}

std::vector<TrxCommand> TrxSim::commands() const
{
    std::lock_guard<std::mutex> lk(mu_);
    return model_.log;
}

std::string TrxSim::received() const
{
    std::lock_guard<std::mutex> lk(mu_);
    return received_;
}

TrxBand TrxSim::band(int b) const
{
    std::lock_guard<std::mutex> lk(mu_);
    return model_.bands[b & 1];
}

int TrxSim::selected_band() const
{
    std::lock_guard<std::mutex> lk(mu_);
    return model_.band;
}

}  // namespace bench
