// The soak's judgement of a run, on logs made up here: which commands are
// malformed or off their band, and how many band updates went missing.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/soak_check.h"

using namespace soak;

namespace {

std::vector<bench::TrxCommand> feed(const std::string& bytes)
{
    bench::TrxModel m;
    m.feed(bytes, 0);
    return m.log;
}

}  // namespace

TEST(SoakCheck, CommandsCountedByKind)
{
    std::vector<uint32_t> bases[2] = {{145800000, 145900000}, {435000000}};
    auto cmds = feed(
        "IF;DC0;MD4;FN0;FA00145800000;DC1;MD4;FN0;FA00435000000;"   // start-up
        "DC1;MD4;FA00434989584;DC0;MD4;FA00145896518;"              // tracking
        "DC1;MD4;FA004349DC1;MD4;FA00434989686;"                    // cut, run together
        "DC0;MD4;FA00145500000;"                                    // 300 kHz off
        "DC0;MD4;FA00000000000;");                                  // zero
    std::vector<freq_sent> sends;
    command_counts c = check_commands(cmds, bases, 12000, &sends);
    EXPECT_EQ(c.commands, cmds.size());
    EXPECT_EQ(c.malformed, 2u);
    ASSERT_EQ(c.examples.size(), 2u);
    EXPECT_EQ(c.examples[0], "FA004349DC1;");
    EXPECT_EQ(c.examples[1], "FA00000000000;");
    EXPECT_EQ(c.off_band, 1u);
    EXPECT_EQ(c.freq[0], 3u);   // start-up, tracking, off band
    EXPECT_EQ(c.freq[1], 3u);
    // The start-up's two frequencies are not updates of the tracking loop.
    ASSERT_EQ(sends.size(), 4u);
    EXPECT_EQ(sends[0].band, 1);
    EXPECT_EQ(sends[0].hz, 434989584u);
    EXPECT_EQ(sends[1].band, 0);
}

TEST(SoakCheck, FileWorkLogLines)
{
    window w;
    EXPECT_TRUE(parse_log_line("begin 1572514", w));
    EXPECT_EQ(w.t0, 1572514u);
    EXPECT_FALSE(w.finished);
    EXPECT_TRUE(parse_log_line(
        "FILEWORK: ticks 1572514 to 1560, rounds 34, bytes 453075, errors 1, mismatches 7", w));
    EXPECT_TRUE(w.finished);
    EXPECT_EQ(w.rounds, 34u);
    EXPECT_EQ(w.errors, 1u);
    EXPECT_EQ(w.mismatches, 7u);
    EXPECT_EQ(bios_span(w.t0, w.t1), 1560u + 0x1800B0u - 1572514u);   // across midnight
    EXPECT_FALSE(parse_log_line("FILEWORK: error: create FW1.TMP: 5", w));
}

namespace {

// A window of 1,000 ticks that the wall clock saw as 2,000 ms (the
// emulator at half speed), cycles of 56 ticks.
const uint32_t CYCLE = 56;

window make_window(bool updating, int16_t bflag)
{
    window w;
    w.begin_ms = 10000;
    w.end_ms = 12000;
    w.t0 = 5000;
    w.t1 = 6000;
    w.updating = updating;
    w.bflag = bflag;
    return w;
}

// Sends of band 2 at `first` + k cycles (ticks into the window), band 1
// 20 ticks after each, leaving out the band-2 sends listed in `skip`.
std::vector<freq_sent> cycles(double first, std::vector<int> skip = {}, int bands = 2)
{
    std::vector<freq_sent> s;
    for (int k = 0; first + k * CYCLE <= 1000; ++k) {
        double t = first + k * CYCLE;
        bool skipped = false;
        for (int x : skip) skipped = skipped || x == k;
        if (!skipped && bands != 0) s.push_back({10000 + (int64_t)(t * 2), 1, 435000000});
        if (bands != 1 && t + 20 <= 1000) s.push_back({10000 + (int64_t)((t + 20) * 2), 0, 145000000});
    }
    return s;
}

}  // namespace

TEST(SoakCheck, LostUpdatesFromTheCycleSchedule)
{
    const struct {
        const char* name;
        bool updating;
        int16_t bflag;
        std::vector<freq_sent> sends;
        int64_t due, lost, extra, while_off;
    } cases[] = {
        // 1000 ticks hold 17 or 18 cycles; from 30: 18 band-2 sends, and
        // 18 band-1 sends ending at 1002, just outside: 17.
        {"steady", true, 2, cycles(30), 35, 0, 0, 0},
        {"one_lost", true, 2, cycles(30, {5}), 35, 1, 0, 0},
        {"two_in_a_row", true, 2, cycles(30, {5, 6}), 35, 2, 0, 0},
        {"first_missing", true, 2, cycles(30, {0}), 35, 1, 0, 0},
        {"last_missing", true, 2, cycles(30, {17}), 35, 1, 0, 0},
        {"band_2_only", true, 1, cycles(30, {}, 1), 18, 0, 0, 0},
        {"band_1_sent_though_not_covered", true, 1, cycles(30), 18, 0, 17, 0},
        {"nothing_arrived", true, 2, {}, 2 * 17, 2 * 17, 0, 0},
        {"off_and_quiet", false, 2, {}, 0, 0, 0, 0},
        // The forced updates right after the start are allowed, later
        // sends are not.
        {"off_but_sent", false, 2, cycles(30), 0, 0, 0, 35 - 4},
        {"extra_send", true, 1, [] {
             auto s = cycles(30, {}, 1);
             s.insert(s.begin() + 3, {10000 + 2 * 150, 1, 435000000});
             return s;
         }(), 18, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        update_counts u = count_updates(make_window(c.updating, c.bflag), c.sends, CYCLE, 120, 2.0);
        EXPECT_EQ(u.due, c.due);
        EXPECT_EQ(u.lost, c.lost);
        EXPECT_EQ(u.extra, c.extra);
        EXPECT_EQ(u.while_off, c.while_off);
    }
}

TEST(SoakCheck, WindowNeverSeenCountsNothing)
{
    window w = make_window(true, 2);
    w.begin_ms = -1;
    update_counts u = count_updates(w, cycles(30), CYCLE, 120, 2.0);
    EXPECT_EQ(u.due, 0);
    EXPECT_EQ(u.lost, 0);
}

TEST(SoakCheck, LinesWithAKey)
{
    size_t n = 0;
    auto l = lines_with("a\r\nSerial1: Errors: Framing 0, Parity 0, Overrun RX:3 (IF0:0), TX:0, Break 0\r\nb\n", "Overrun", &n);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].substr(0, 8), "Serial1:");
}
