// Character classes of the active ANSI code page.
#include "framework/charclass.h"

namespace {

constexpr CCharClasses MakeWindows1252() {
    CCharClasses t{};
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
        t.alnum[i] = false;
    }
    auto pair = [&t](int nUpper, int nLower) {
        t.lower[nUpper] = static_cast<unsigned char>(nLower);
        t.upper[nLower] = static_cast<unsigned char>(nUpper);
        t.alnum[nUpper] = t.alnum[nLower] = true;
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) pair(c, c + 0x20); // 0xD7 and 0xF7 are the multiplication and division signs
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
    for (int c = '0'; c <= '9'; ++c)
        t.alnum[c] = true;
    for (int c : {0xAA, 0xB5, 0xBA, 0xDF})
        t.alnum[c] = true; // letters without a partner
    // Latin-1 but for 0x80-0x9F, where the code page puts signs and letters of its own; the five codes
    // it leaves free stand for the control characters of the same number, as the system maps them.
    constexpr char16_t HIGH[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    for (int i = 0; i < 256; ++i)
        t.unicode[i] = i >= 0x80 && i < 0xA0 ? HIGH[i - 0x80] : static_cast<char16_t>(i);
    return t;
}

constexpr CCharClasses WINDOWS_1252 = MakeWindows1252();
CCharClasses s_active = WINDOWS_1252; // constant-initialised: usable before any other static

} // namespace

const CCharClasses& Windows1252CharClasses() {
    return WINDOWS_1252;
}

const CCharClasses& CharClasses() {
    return s_active;
}

void SetCharClasses(const CCharClasses& classes) {
    s_active = classes;
}
