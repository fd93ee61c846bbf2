// Command codes: the values of upd_command, executed by the work pass.
#pragma once
#include <stdint.h>

enum : uint8_t {
    CMD_DOWN_10 = 0x10,
    CMD_UP_10 = 0x11,
    CMD_DOWN_100 = 0x12,
    CMD_UP_100 = 0x13,
    CMD_DOWN_1000 = 0x14,
    CMD_UP_1000 = 0x15,
    CMD_CLEAR_OFFSET = 0x16,
    CMD_TOGGLE_UPDATE = 0x17,
    CMD_TOGGLE_DISPLAY_BAND = 0x18,
    CMD_SET_BASE_FREQ = 0x19,
    CMD_RESYNC_BAND1 = 0x1A,
    CMD_RESYNC_BAND2 = 0x1B,
    CMD_DISPLAY_ON = 0x1C,
    CMD_DISPLAY_OFF = 0x1D,
    CMD_TOGGLE_OS = 0x1E,
    CMD_NEXT_UPDATE_BAND = 0x1F,
    CMD_TOGGLE_INVERT = 0x20,
    CMD_UPDATE_BAND1 = 0x21,
    CMD_UPDATE_BAND2 = 0x22,
    CMD_UPDATE_BOTH = 0x23,
    CMD_FORCE_A = 0x24,
    CMD_FORCE_B = 0x25,
    CMD_FORCE_C = 0x26,
    CMD_FORCE_D = 0x27,
    CMD_FORCE_OS = 0x28,
};

// Service interrupt functions that are not command codes.
enum : uint8_t {
    SVC_RANGE_RATE = 0x03,
    SVC_QUERY = 0x21,
};
