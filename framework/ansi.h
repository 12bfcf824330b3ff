// Case mapping of the active ANSI code page without a system call. Portable.
#pragma once

#include "framework/charclass.h"

#include <string>
#include <string_view>

inline char AnsiToLower(char c) {
    return static_cast<char>(CharClasses().lower[static_cast<unsigned char>(c)]);
}

inline char AnsiToUpper(char c) {
    return static_cast<char>(CharClasses().upper[static_cast<unsigned char>(c)]);
}

// A letter or a digit of the code page.
inline bool IsAnsiAlnum(char c) {
    return CharClasses().alnum[static_cast<unsigned char>(c)];
}

inline std::string AnsiLower(std::string_view s) {
    const CCharClasses& classes = CharClasses();
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(classes.lower[static_cast<unsigned char>(c)]);
    return r;
}
