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
