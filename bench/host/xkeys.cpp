#include "bench/host/xkeys.h"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include "bench/host/dosbox.h"

namespace bench {

namespace {

std::string server_log()
{
    static int n = 0;
    return std::filesystem::temp_directory_path() /
           ("sintrova-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(n++) + ".log");
}

}  // namespace

// -displayfd: the server picks a free display and writes its number.
XKeyboard::XKeyboard()
    : log_(server_log()),
      server_(spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"}, log_))
{
    // Xvfb writes the number once it takes connections; on a loaded machine
    // (a full test run beside it) that has taken over five seconds.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end && running(server_)) {
        // The number comes on a line of its own; complaints about displays
        // that were taken (on standard error, the same log) may come first.
        const std::string t = read_text(log_);
        size_t at = 0;
        for (size_t nl; (nl = t.find('\n', at)) != std::string::npos; at = nl + 1) {
            const std::string line = t.substr(at, nl - at);
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                display_ = ":" + line;
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

XKeyboard::~XKeyboard()
{
    stop(server_);
    std::remove(log_.c_str());
}

bool XKeyboard::press(const std::vector<std::string>& keys, int gap_ms)
{
    if (display_.empty()) return false;
    const std::string d = "DISPLAY=" + display_;
    run_output({"env", d, "xdotool", "mousemove", "100", "100"});
    std::vector<std::string> argv = {"env", d, "xdotool", "key", "--delay", std::to_string(gap_ms)};
    for (const auto& k : keys) argv.push_back(k);
    // run_output gives the program's output; xdotool says nothing when it
    // worked, so the end of the run is what counts.
    run_output(argv, 5000 + (int)keys.size() * (gap_ms + 50));
    return true;
}

bool wait_for_file(const std::string& path, int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace bench
