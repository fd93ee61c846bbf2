// Base-frequency texts, one table for every way a base frequency enters
// the driver: the installation options (/f1=, /f2=), the configuring
// options (the same keys) and the service interrupt's text (function 19h).
// The driver refuses the bad ones everywhere and takes the good ones
// everywhere, with the same value.
#pragma once
#include <stdint.h>

struct BadFreq {
    const char* text;
    const char* why;
};

inline const BadFreq bad_freqs[] = {
    {"abc", "no number"},
    {"+", "a sign without digits"},
    {"-5", "below 0"},
    {"-145900000", "below 0"},
    {"0", "0 Hz"},
    {"000000000", "0 Hz"},
    {"437", "the shift could take it past 0"},
    {"65536", "the shift could take it to 0"},
    {"4294901760", "the shift could take it past 2^32"},
    {"4294967295", "the shift could take it past 2^32"},
    {"4294967296", "above 2^32 - 1"},
    {"9999999999", "above 2^32 - 1 (wraps to 1410065407)"},
    {"99999999999", "above 2^32 - 1"},
    {"999999999999", "above 2^32 - 1 (wraps to 3567587327)"},
};

struct GoodFreq {
    const char* text;
    uint32_t hz;
};

inline const GoodFreq good_freqs[] = {
    {"145900000", 145900000u},
    {"+435300000", 435300000u},
    {"29400000Hz", 29400000u},      // eight digits (10 m band), up to the first non-digit
    {"2400100000", 2400100000u},    // ten digits: the 13 cm band
    {"65537", 65537u},              // the lowest taken
    {"4294901759", 4294901759u},    // the highest taken
};
