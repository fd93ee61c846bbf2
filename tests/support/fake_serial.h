// A fake serial-BIOS extension on the simulated PC's INT 14h, with a model of
// the transceiver behind it.
//
// Every call is logged with its registers before and after and the bytes a
// block write handed over. The transceiver model parses the ';'-terminated
// command stream, keeps what a rig would keep (selected band, per band its
// mode, VFO function and VFO A/B frequencies), flags every byte sequence that
// is no valid command, and answers the link test "IF;" by queueing an answer
// that the next block read hands over.
//
// A test may also state the exchanges it expects as a table (expect()): the
// calls must then match the table in order, each mismatch and each call past
// its end fails the test at once, and verify() fails for entries left unused.
#pragma once
#include <stdint.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "platform/regs.h"

namespace fake {

// One expected call, with the answer the service gives to it.
struct Exchange {
    uint8_t fn;                        // AH
    std::optional<uint8_t> al;         // AL, where it matters to the service
    std::string data;                  // 0Ah: bytes written; 0Bh: bytes handed over
    std::optional<uint16_t> ax;        // AX handed back; else the model's answer
    int16_t port = 1;                  // DX = port - 1
};

// Shorthands for expectation tables.
Exchange present(int16_t port = 1, uint16_t ax = 0xAA55);
Exchange option(uint8_t opt, int16_t port = 1);
Exchange init(uint8_t line_byte, int16_t port = 1);
Exchange write(const std::string& bytes, int16_t port = 1);
Exchange read(const std::string& answer, int16_t port = 1);

struct Call {
    Regs in;                           // as the service found them
    Regs out;                          // as it handed them back
    std::string written;               // 0Ah: the bytes ES:DI held
    size_t read_room = 0;              // 0Bh: CX asked for
};

struct RigBand {
    int mode = -1;                     // digit of the last "MDn;", -1 none
    int fn = -1;                       // 0/1 after "FN0;"/"FN1;", -1 none
    uint32_t fa = 0, fb = 0;           // VFO frequencies
    std::string last_freq_cmd;         // last "FA..."/"FB..." command
};

struct Serial {
    // Service behaviour when no expectation table is given.
    bool present = true;               // answer AA55h to the presence check
    bool answers = true;               // the rig answers the link test
    size_t answer_len = 38;            // length of that answer
    std::string rx;                    // bytes waiting for a block read
    size_t tx_room = SIZE_MAX;         // bytes the transmit ring can take now;
                                       // a block write takes at most these and
                                       // returns CX = bytes taken

    // What happened.
    std::vector<Call> calls;
    std::string wire;                  // every byte written, in order
    std::vector<std::string> commands; // every complete command, in order
    std::vector<std::string> garbage;  // byte sequences that are no command

    // The rig.
    int dc = -1;                       // band selected by "DCn;"
    RigBand band[2];
    std::string partial;               // bytes after the last ';'

    // Expectation table (empty: no table).
    std::vector<Exchange> script;
    size_t used = 0;
    bool scripted = false;
};

// Fresh fake installed behind pc::s.int14; the previous one is dropped.
Serial& install();
// Calls in order against `table` from now on.
void expect(const std::vector<Exchange>& table);
// Fails the current test when entries of the table were not used.
void verify();
Serial& serial();

// Commands written since command number `from`, concatenated.
std::string commands_since(size_t from);

}  // namespace fake
