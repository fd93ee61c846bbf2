// Keys pressed into DOSBox as a person presses them: an X server of the
// scenario's own (Xvfb) shows DOSBox's window, and xdotool presses keys in
// it. DOSBox turns them into scan codes at its keyboard controller, so
// they arrive through IRQ 1 and the BIOS's keyboard interrupt like keys of
// a real keyboard (DOSBox 0.74 has no other way in: its controller does
// not take command D2h, "write the keyboard's output buffer").
#pragma once
#include <string>
#include <vector>
#include "bench/host/process.h"

namespace bench {

class XKeyboard {
public:
    // Starts the X server on a display nobody uses.
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // ":N", empty when no X server could be started (Xvfb missing).
    const std::string& display() const { return display_; }

    // Presses each key (xdotool's names: "a", "Escape", "ctrl+alt+Up",
    // "Prior" for Page Up, "Next" for Page Down) and lets it go, `gap_ms`
    // apart. The pointer goes into DOSBox's window first: without a window
    // manager, the keys go to the window under it.
    bool press(const std::vector<std::string>& keys, int gap_ms);

private:
    std::string log_;
    Child server_;
    std::string display_;
};

// Waits until `path` exists (a scenario's batch file writes it when it is
// ready for keys); false after `timeout_ms`.
bool wait_for_file(const std::string& path, int timeout_ms);

}  // namespace bench
