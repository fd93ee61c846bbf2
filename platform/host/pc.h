// The simulated PC behind the host build: 1 MiB of real-mode memory (with
// the vector table at segment 0, the BIOS data area at 0040h and text video
// memory at B800h/B000h) and fakes of the DOS and BIOS services the driver
// calls. Tests set it up and inspect it through this header.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>
#include "platform/farmem.h"
#include "platform/regs.h"

namespace pc {

extern uint8_t mem[1 << 20];

inline uint32_t linear(FarAddr a) { return ((uint32_t)a.seg * 16u + a.off) & 0xFFFFFu; }

struct Exit {
    int status;
    bool resident;          // terminate and stay resident
    uint16_t paragraphs;    // with resident
};

struct Dos {
    uint16_t version = 0x0A03;            // AL = 3, AH = 10: 3.10
    Regs xerror{};                        // what function 59h returns
    std::vector<std::vector<uint8_t>> xerror_sets;  // records given to 5D0Ah
    FarAddr indos = {0x0216, 0x0070};     // InDOS byte (critical-error one below)
};

struct State {
    Dos dos;
    std::string out;                      // standard output
    std::string con;                      // direct console output
    bool irq_enabled = true;
    bool environment_freed = false;
    uint32_t irq_disables = 0;
    uint32_t paused_ms = 0;               // sum of all pauses
    std::vector<uint16_t> pauses;         // each pause, in order
    uint16_t my_seg = 0x1234;             // segment of the running program
    const void* image_base = nullptr;     // start of the program's own image
    const void* far_of_last = nullptr;    // host object of the last far_of (a
                                          // fake service finds ES:DI's buffer)
    // Software interrupts: tests install the services behind them.
    std::function<void(Regs&)> int14;
    std::function<void(Regs&)> int64;
    // Called by every pause with its length (a test can run passes meanwhile).
    std::function<void(uint16_t)> on_pause;
    // Floating-point save/restore log ("save", "restore").
    std::vector<std::string> fpu_log;
};

extern State s;

// Fresh machine: memory cleared, default DOS, no services installed.
void reset();

// Text of `n` cells of video memory from row/column, characters only.
std::string screen_text(uint16_t row, uint16_t col, uint16_t n, uint16_t seg = 0xB800);
uint16_t screen_cell(uint16_t row, uint16_t col, uint16_t seg = 0xB800);

}  // namespace pc
