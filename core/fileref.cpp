// File reference parsing.
#include "core/fileref.h"
#include "framework/ansi.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// One more digit, unless the number would pass FILEREF_NUMBER_LIMIT.
bool AddDigit(long& lValue, int nDigit, int nRadix) {
    if (lValue > (FILEREF_NUMBER_LIMIT - nDigit) / nRadix) return false;
    lValue = lValue * nRadix + nDigit;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}
} // namespace

std::size_t ParseFileReference(std::string_view text, COpenRequest& req) {
    std::size_t open = text.find('(');
    if (open == std::string_view::npos) return 0;
    std::size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) return 0;

    std::size_t end = open;
    while (end > 0 && IsBlank(text[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !IsBlank(text[start - 1])) --start;
    if (start == end) return 0;

    std::size_t i = open + 1;
    while (i < close && IsBlank(text[i])) ++i;
    long lLine = 0;
    long lColumn = 0;
    bool bAddress = false;
    if (i + 1 < close && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        bAddress = true;
        for (i += 2; i < close && IsHexDigit(text[i]); ++i)
            if (!AddDigit(lLine, HexValue(text[i]), 16)) return 0;
    } else {
        for (; i < close && IsDigit(text[i]); ++i)
            if (!AddDigit(lLine, text[i] - '0', 10)) return 0;
        while (i < close && !IsDigit(text[i])) ++i;
        for (; i < close && IsDigit(text[i]); ++i)
            if (!AddDigit(lColumn, text[i] - '0', 10)) return 0;
    }
    if (lLine == 0) return 0;
    req.m_strFile = AnsiLower(text.substr(start, end - start));
    req.m_lLine = lLine;
    req.m_nColumn = static_cast<int>(lColumn);
    req.m_bAddress = bAddress;
    return close + 1;
}

COpenRequest ParseFileName(std::string_view text) {
    text = Trim(text);
    COpenRequest req;
    std::size_t open = text.find('(');
    COpenRequest ref;
    if (open != std::string_view::npos && ParseFileReference(text, ref) == text.size()) {
        // The reference ends the text: the name is all before it, blanks inside included.
        req = ref;
        req.m_strFile = AnsiLower(Trim(text.substr(0, open)));
        return req;
    }
    req.m_strFile = std::string(text);
    return req;
}

bool ParseDdeOpenCommand(std::string_view command, std::string& strName) {
    static constexpr std::string_view prefix = "[open(\"";
    if (command.substr(0, prefix.size()) != prefix) return false;
    std::size_t quote = command.find('"', prefix.size());
    if (quote == std::string_view::npos) return false;
    strName = std::string(command.substr(prefix.size(), quote - prefix.size()));
    return !strName.empty();
}

namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Decimal digits from i on, as long as they stay a 32-bit position; false when there are none or
// too many.
bool ReadNumber(std::string_view text, std::size_t& i, long& lValue) {
    std::size_t start = i;
    lValue = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (lValue > (0x7FFFFFFFL - (text[i] - '0')) / 10) return false;
        lValue = lValue * 10 + (text[i] - '0');
    }
    return i > start;
}

// "name:line:" or "name:line:column:" at the start of the text.
std::size_t ParseColonReference(std::string_view text, COpenRequest& req) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    std::size_t i = start;
    if (i + 2 < text.size() && IsAsciiLetter(text[i]) && text[i + 1] == ':' &&
        (text[i + 2] == '\\' || text[i + 2] == '/'))
        i += 2;
    std::size_t colon = text.find(':', i);
    if (colon == std::string_view::npos || colon == start) return 0;
    std::string_view name = text.substr(start, colon - start);
    if (name.find_first_of(" \t()") != std::string_view::npos) return 0;
    std::size_t j = colon + 1;
    long lLine = 0, lColumn = 0;
    if (!ReadNumber(text, j, lLine) || j >= text.size() || text[j] != ':' || lLine == 0) return 0;
    std::size_t used = ++j;
    if (ReadNumber(text, j, lColumn) && j < text.size() && text[j] == ':')
        used = j + 1;
    else
        lColumn = 0;
    req.m_strFile = AnsiLower(name);
    req.m_lLine = lLine;
    req.m_nColumn = static_cast<int>(lColumn);
    req.m_bAddress = false;
    return used;
}
} // namespace

std::size_t ParseLogReference(std::string_view text, COpenRequest& req) {
    COpenRequest found;
    std::size_t used = ParseColonReference(text, found);
    if (!used) used = ParseFileReference(text, found);
    if (!used || found.m_strFile.size() > FILEREF_NAME_LIMIT) return 0;
    req = std::move(found);
    return used;
}
