// Quoting for command lines and batch files.
#include "project/quoting.h"

bool NeedsQuotes(std::string_view text) {
    return !text.empty() && text.find_first_of(" \t&|<>^%()!,;=\"") != std::string_view::npos;
}

bool QuoteName(std::string_view name, bool bBatch, std::string& strOut) {
    if (name.find('"') != std::string_view::npos) return false;
    strOut = "\"";
    for (char c : name) {
        strOut += c;
        if (c == '%' && bBatch) strOut += '%';
    }
    // Backslashes before the closing quote would escape it: "c:\" must be written "c:\\".
    std::size_t nTrailing = 0;
    while (nTrailing < name.size() && name[name.size() - 1 - nTrailing] == '\\')
        ++nTrailing;
    strOut.append(nTrailing, '\\');
    strOut += '"';
    return true;
}

std::string ShellQuote(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}
