// Character classes of the active ANSI code page: one table for every case command, word test and
// path comparison. Portable: it starts as Windows-1252 and the program loads the system's at start-up.
#pragma once

#include <array>

struct CCharClasses {
    std::array<unsigned char, 256> upper; // each code's capital, the code itself when it has none
    std::array<unsigned char, 256> lower; // each code's small letter, likewise
    std::array<bool, 256> alnum;          // a letter or a digit of the code page
    std::array<char16_t, 256> unicode;    // the character each code stands for
};

// Windows-1252, the table in use until another is put in place.
const CCharClasses& Windows1252CharClasses();
// The table in use.
const CCharClasses& CharClasses();
// Puts a table in use: once at start-up, and in tests, which put the earlier one back.
void SetCharClasses(const CCharClasses& classes);
