// The context table of the program's help.
#include "ui/helpcontext.h"

namespace {

const CHelpPage HELP_PAGES[] = {
    {HELP_CONTEXT_INDEX, "index.html"},
    {HELP_CONTEXT_CONTENTS, "contents.html"},
    {1, "find.html"},         // Find
    {2, "find.html"},         // Replace
    {3, "globalsearch.html"}, // Global Search
    {4, "extract.html"},      // Extract Strings
    {5, "results.html"},      // results windows and logs
    {6, "projects.html"},     // a text window while project features are off
    {10, "settings.html"},    // Global Settings
    {29, "settings.html"},    // Page Setup
    {39, "projects.html"},    // Select Project
    {40, "projects.html"},    // Configure Project
    {50, "settings.html"},    // Key Bindings
    {60, "windows.html"},     // the window selector
    {61, "tools.html"},       // Tools
    {62, "tools.html"},       // Tool Arguments
    {64, "settings.html"},    // File Open Filters
};

} // namespace

std::span<const CHelpPage> HelpPages() {
    return HELP_PAGES;
}

bool HasHelpPage(int nContext) {
    for (const CHelpPage& page : HELP_PAGES)
        if (page.nContext == nContext) return true;
    return false;
}

const char* HelpPageFor(int nContext) {
    for (const CHelpPage& page : HELP_PAGES)
        if (page.nContext == nContext) return page.pszPage;
    return "contents.html";
}
