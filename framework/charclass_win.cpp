// The character classes of the system's active ANSI code page, asked once per code.
#include "framework/charclass_win.h"
#include "framework/charclass.h"

#include <windows.h>

void LoadSystemCharClasses() {
    CCharClasses classes{};
    for (int i = 0; i < 256; ++i) {
        char cUpper = static_cast<char>(i), cLower = static_cast<char>(i);
        ::CharUpperBuffA(&cUpper, 1);
        ::CharLowerBuffA(&cLower, 1);
        classes.upper[i] = static_cast<unsigned char>(cUpper);
        classes.lower[i] = static_cast<unsigned char>(cLower);
        classes.alnum[i] = ::IsCharAlphaNumericA(static_cast<char>(i)) != 0;
        char c = static_cast<char>(i);
        WCHAR w = 0;
        // A lead byte of a double-byte code page stands for nothing alone: it keeps its own number.
        classes.unicode[i] = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &w, 1) == 1
                                 ? static_cast<char16_t>(w)
                                 : static_cast<char16_t>(i);
    }
    SetCharClasses(classes);
}
