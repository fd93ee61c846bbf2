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

// IF texts, one table for /i1= and /i2=. An IF is what the rig is sent for
// the band's base frequency at installation, so it lies where a sent
// frequency may (65,537 to 4,294,901,759 Hz), or is 0 (none). With a taken
// IF every base frequency the rule takes can be set and is sent exactly.
struct IfText {
    const char* text;
    bool taken;
    uint32_t hz;        // the IF stored when taken
    const char* why;
};

inline const IfText if_texts[] = {
    {"0", true, 0u, "none"},
    {"65537", true, 65537u, "the lowest taken"},
    {"10700000", true, 10700000u, "a 10.7 MHz IF"},
    {"145000000", true, 145000000u, "a 2 m rig behind a transverter"},
    {"2147483647", true, 2147483647u, "2^31 - 1"},
    {"2147483648", true, 2147483648u, "2^31: no negative number"},
    {"2147483649", true, 2147483649u, "2^31 + 1"},
    {"4000000000", true, 4000000000u, "above 2^31"},
    {"4294901759", true, 4294901759u, "the highest taken"},
    {"5", false, 0u, "a few hertz"},
    {"65536", false, 0u, "the shift could take it to 0"},
    {"4294901760", false, 0u, "the shift could take it past 2^32"},
    {"4294967295", false, 0u, "the shift could take it past 2^32"},
    {"-455", false, 0u, "below 0"},
    {"-145000000", false, 0u, "below 0 (modulo 2^32 a frequency of 4.1 GHz)"},
    {"9999999999", false, 0u, "above 2^32 - 1 (wraps to 1410065407)"},
};
