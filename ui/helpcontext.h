// The pages of the program's help, by the context numbers the windows and dialogs ask for. Portable.
#pragma once

#include <span>

// Context numbers with a meaning of their own besides the dialogs' ones.
enum : int { HELP_CONTEXT_INDEX = -1, HELP_CONTEXT_CONTENTS = 0 };

struct CHelpPage {
    int nContext;
    const char* pszPage; // a file name in the help directory
};
// The whole table, for checks that every page exists.
std::span<const CHelpPage> HelpPages();
// Whether a page covers this context number.
bool HasHelpPage(int nContext);
// The page for a context number; the contents for a number no page covers.
const char* HelpPageFor(int nContext);
