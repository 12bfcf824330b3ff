// Texts of the program's file dialog.
#include "ui/filedlgtext.h"

#include <cstring>

std::string FilterList(std::string strBars, int& nFilters) {
    int nBars = 0;
    for (char& c : strBars)
        if (c == '|') c = '\0', ++nBars;
    nFilters = nBars / 2; // each filter is a description and a pattern: two bars
    return strBars + '\0';
}

std::string MultiSelectionText(const char* pBuffer) {
    auto quoted = [](const std::string& s) { return s.find(' ') == std::string::npos ? s : "\"" + s + "\""; };
    std::string dir = pBuffer;
    const char* p = pBuffer + dir.size() + 1;
    std::string text = quoted(dir); // a single file: its full name
    if (!*p) return text;
    for (; *p; p += std::strlen(p) + 1) text += " " + quoted(p);
    return text;
}
