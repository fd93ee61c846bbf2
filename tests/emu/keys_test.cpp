// The hotkeys on the station bench: KEYHOOK (the predictor's keys module,
// resident by itself) with the driver, keys pressed into DOSBox's window as
// a person presses them. SPY64, in front of the driver's service
// interrupt, keeps every command code that reaches it; KEYLOG, the
// foreground program, keeps every key the BIOS hands it.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "bench/host/harness.h"
#include "bench/host/xkeys.h"
#include "tests/emu/scenario_cleanup.h"
#include "tests/support/skip_unbuilt.h"

using namespace bench;

namespace {

// Key lines of KEYLOG (scan code and character, four hex digits each).
std::vector<std::string> keys_of(const std::string& log)
{
    std::vector<std::string> k;
    for (const auto& l : dos_lines(log))
        if (!l.empty()) k.push_back(l);
    return k;
}

}  // namespace

// Every default combination posts its command, in order; the keys of the
// foreground program around them (the same arrows with other shift keys,
// the page keys, letters right after a hotkey) reach it unchanged; before
// the driver is loaded a hotkey is nobody's and goes to the foreground; and
// typing while the driver tracks with the timer eight times faster loses
// no key and mixes none up.
TEST(Hotkeys, DefaultCombinationsForegroundKeysAndTypingDuringPasses)
{
    XKeyboard kb;
    ASSERT_FALSE(kb.display().empty()) << "no X server (Xvfb) for DOSBox's window";
    StationOptions o;
    o.display = kb.display();
    Station s("hotkeys", o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"KEYHOOK", "KEYLOG", "SPY64", "SINTROVA", "SEREXT", "PARTNER", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    const long spy_count = elf_symbol(dos_bin_dir() + "/SPY64.elf", "spy_count");
    const long spy_log = elf_symbol(dos_bin_dir() + "/SPY64.elf", "spy_log");
    ASSERT_GT(spy_count, 0);
    ASSERT_GT(spy_log, 0);

    s.step("HOOK", "KEYHOOK");
    s.line("SEREXT");
    s.line("PARTNER");
    s.line("echo x > READY1.TXT");
    s.line("KEYLOG K1.TXT 200");
    s.step("INST", "SINTROVA /f1=145990000 /f2=437800000 /ba=2 /ui=36");
    s.line("SPY64");
    s.line("PROBE RR 3EB92A737110E454");
    s.line("cls");
    s.line("echo x > READY2.TXT");
    s.line("KEYLOG K2.TXT 300");
    s.line("PROBE PEEK " + hex((uint32_t)spy_count) + " 2 > N2.OUT");
    s.screen_dump("SHOWN");
    s.line("PROBE PIT " + hex(pit_divisor(8)));
    s.line("echo x > READY3.TXT");
    s.line("KEYLOG K3.TXT 2000");
    s.line("PROBE PIT 0");
    s.line("PROBE PEEK " + hex((uint32_t)spy_count) + " 2 > N3.OUT");
    s.line("PROBE PEEK " + hex((uint32_t)spy_log) + " 20 > CODES.OUT");

    const std::vector<std::string> phase1 = {"ctrl+alt+u", "z", "Escape"};
    const std::vector<std::string> phase2 = {
        "a", "ctrl+alt+Up", "x", "ctrl+alt+Down", "Up", "ctrl+alt+Right", "ctrl+Up", "ctrl+alt+Left",
        "alt+Up", "ctrl+alt+Prior", "Prior", "ctrl+alt+Next", "Next", "ctrl+alt+Up", "ctrl+alt+c",
        "ctrl+alt+b", "ctrl+alt+n", "ctrl+alt+n", "ctrl+alt+u", "ctrl+alt+r", "ctrl+alt+f", "ctrl+alt+h",
        "ctrl+alt+s", "ctrl+shift+Up", "y", "Escape"};
    const std::string text = "the quick brown fox jumps over the lazy dog 0123456789";
    std::vector<std::string> phase3 = {"ctrl+alt+u"};   // updating on again: the driver sends
    for (char c : text) phase3.push_back(c == ' ' ? "space" : std::string(1, c));
    phase3.push_back("Escape");

    std::thread presser([&] {
        const std::string f = s.folder() + "/";
        const std::vector<std::string>* phases[3] = {&phase1, &phase2, &phase3};
        const int gaps[3] = {150, 150, 15};
        for (int i = 0; i < 3; ++i) {
            if (!wait_for_file(f + "READY" + std::to_string(i + 1) + ".TXT", 30000)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            kb.press(*phases[i], gaps[i]);
        }
    });
    auto r = s.go();
    presser.join();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");
    EXPECT_EQ(s.out("HOOK"), "KEYHOOK: hotkeys on\r\n");

    // No driver: the combination was no hotkey and went to the foreground
    // (the BIOS hands Ctrl+Alt+U over as Alt+U), and nothing waited to be
    // posted once the driver came (the codes below start with phase 2's).
    EXPECT_EQ(keys_of(s.file("K1.TXT")), (std::vector<std::string>{"1600", "2C7A", "011B"}));

    // Every default combination, one code each, in the order pressed.
    EXPECT_EQ(s.peeked_le("N2"), 16u);
    const std::vector<uint8_t> codes = {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x11, 0x16, 0x18,
                                        0x1F, 0x1F, 0x17, 0x1E, 0x28, 0x1D, 0x1C, 0x17};
    auto got = s.peeked("CODES");
    got.resize(17);
    EXPECT_EQ(hex_bytes(got), hex_bytes(codes));
    // The foreground's own keys, as the BIOS hands them without the hook:
    // a, x, the grey Up, Ctrl+Up, Alt+Up, the grey Page Up and Page Down,
    // Ctrl+Shift+Up (another combination), y. The letter after a grey
    // hotkey is a plain letter: the BIOS was not left thinking Ctrl is down.
    EXPECT_EQ(keys_of(s.file("K2.TXT")),
              (std::vector<std::string>{"1E61", "2D78", "48E0", "8DE0", "9800", "49E0", "51E0", "8DE0",
                                        "1579", "011B"}));

    // The driver did what the keys said: band 1 shown (B), no offset left
    // (the steps, then C), band 1 the band updated (N twice from both),
    // on request (U, then R), the display on again (H, then S).
    Screen sc = s.screen("SHOWN");
    ASSERT_TRUE(sc.valid());
    EXPECT_EQ(sc.ch(4, 58), 'M');
    EXPECT_EQ(sc.text(4, 60, 12), "    .   .  0");
    EXPECT_EQ(sc.text(5, 60, 12), " 145.990.000");
    EXPECT_EQ(sc.text(7, 73, 3), "OM-");

    // Typing while the driver tracks, the timer eight times faster.
    std::string typed;
    for (const auto& k : keys_of(s.file("K3.TXT")))
        typed += (char)std::stoi(k.substr(2, 2), nullptr, 16);
    EXPECT_EQ(typed, text + "\x1B");
    EXPECT_EQ(s.peeked_le("N3"), 17u);
}

// The hotkeys as PELLUMAR carries them: listed in its help, another shift
// combination chosen with /keys=cs (Ctrl+Alt is then the foreground's
// again), a value it does not know refused; with DOS busy a hotkey waits
// for DOS's idle interrupt.
TEST(Hotkeys, InThePredictorWithAnotherCombination)
{
    XKeyboard kb;
    ASSERT_FALSE(kb.display().empty()) << "no X server (Xvfb) for DOSBox's window";
    StationOptions o;
    o.display = kb.display();
    Station s("pmkeys", o);
    ScenarioCleanup cleanup{s.folder()};
    for (const char* t : {"PELLUMAR", "SETCLOCK", "KEYLOG", "SPY64", "SINTROVA", "SEREXT", "PROBE"}) s.tool(t);
    SKIP_IF_MISSING(s);
    const long spy_count = elf_symbol(dos_bin_dir() + "/SPY64.elf", "spy_count");
    ASSERT_GT(spy_count, 0);
    put_file(s.folder(), std::string(SINTROVA_SOURCE_DIR) + "/tools/orbits/iss.tle", "ISS.TLE");
    const std::string pm = "PELLUMAR /tle=ISS.TLE /lat=47.0707 /lon=15.4395 /alt=360";
    s.line("SETCLOCK 2022 3 25 16 30 0");
    s.step("HELP", "PELLUMAR /?");
    for (const char* v : {"15", "1C", "28"}) s.line(std::string("PROBE VEC ") + v + " > V" + v + "A.OUT");
    s.step("BADKEY", pm + " /keys=xy");
    for (const char* v : {"15", "1C", "28"}) s.line(std::string("PROBE VEC ") + v + " > V" + v + "B.OUT");
    s.step("PM", pm + " /KEYS=CS");
    for (const char* v : {"15", "1C", "28"}) s.line(std::string("PROBE VEC ") + v + " > V" + v + "C.OUT");
    s.line("SEREXT");
    s.step("INST", "SINTROVA /ui=2000");
    s.line("SPY64");
    s.line("echo x > READY.TXT");
    s.line("KEYLOG K.TXT 200");
    s.line("PROBE PEEK " + hex((uint32_t)spy_count) + " 4 > SPY.OUT");
    // DOS busy: the hotkey waits for the idle interrupt.
    s.line("PROBE INDOS 1");
    s.line("echo x > READY2.TXT");
    s.line("KEYLOG K2.TXT 200");
    s.line("PROBE WAIT 5");
    s.line("PROBE PEEK " + hex((uint32_t)spy_count) + " 2 > BUSY.OUT");
    s.line("PROBE INT28");
    s.line("PROBE INDOS 0");
    s.line("PROBE PEEK " + hex((uint32_t)spy_count) + " 5 > IDLE.OUT");

    std::thread presser([&] {
        if (!wait_for_file(s.folder() + "/READY.TXT", 30000)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kb.press({"ctrl+alt+Up", "ctrl+shift+Up", "ctrl+shift+s", "q", "Escape"}, 150);
        if (!wait_for_file(s.folder() + "/READY2.TXT", 30000)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kb.press({"ctrl+shift+Down", "Escape"}, 150);
    });
    auto r = s.go();
    presser.join();
    ASSERT_FALSE(r.timed_out) << r.log;
    ASSERT_EQ(s.status("PM"), 0) << s.out("PM");
    ASSERT_EQ(s.status("INST"), 0) << s.out("INST");

    const std::string help = s.out("HELP");
    for (const char* k : {"/keys=x", "Up, Down", "Right, Left", "PgUp, PgDn", "S, H"})
        EXPECT_NE(help.find(k), std::string::npos) << k << " in " << help;
    EXPECT_EQ(s.status("BADKEY"), 1);
    EXPECT_NE(s.out("BADKEY").find("Error in parameter: /keys=xy"), std::string::npos) << s.out("BADKEY");
    // The refusal hooked nothing; the installation hooked the keyboard
    // intercept, the timer tick and the idle interrupt.
    for (const char* v : {"15", "1C", "28"}) {
        const std::string before = s.out(std::string("V") + v + "A");
        EXPECT_EQ(s.out(std::string("V") + v + "B"), before) << "INT " << v << "h";
        EXPECT_NE(s.out(std::string("V") + v + "C"), before) << "INT " << v << "h";
    }

    // SPY.OUT: spy_count, then the first two codes.
    EXPECT_EQ(hex_bytes(s.peeked("SPY")), "0200111C");
    EXPECT_EQ(keys_of(s.file("K.TXT")), (std::vector<std::string>{"9800", "1071", "011B"}));

    // While DOS is in a call no tick posts the hotkey; DOS's idle
    // interrupt does.
    EXPECT_EQ(s.peeked_le("BUSY"), 2u);
    EXPECT_EQ(hex_bytes(s.peeked("IDLE")), "0300111C10");
}
