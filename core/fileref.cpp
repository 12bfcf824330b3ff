// File reference parsing.
#include "core/fileref.h"
#include "framework/ansi.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// One more digit, unless the number would pass nLimit.
bool AddDigit(std::int64_t& lValue, int nDigit, int nRadix, std::int64_t nLimit) {
    if (lValue > (nLimit - nDigit) / nRadix) return false;
    lValue = lValue * nRadix + nDigit;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The position between the parenthesis at open and the first ")" after it, for the name given;
// the characters used up to and including ")", or 0 (req untouched) when there is none.
std::size_t ReadParenthesized(std::string_view text, std::size_t open, std::string_view name, COpenRequest& req) {
    std::size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos || name.empty()) return 0;
    std::size_t i = open + 1;
    while (i < close && IsBlank(text[i])) ++i;
    std::int64_t lLine = 0;
    std::int64_t lColumn = 0;
    bool bAddress = false;
    if (i + 1 < close && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        bAddress = true;
        for (i += 2; i < close && IsHexDigit(text[i]); ++i)
            if (!AddDigit(lLine, HexValue(text[i]), 16, FILEREF_ADDRESS_LIMIT)) return 0;
    } else {
        for (; i < close && IsDigit(text[i]); ++i)
            if (!AddDigit(lLine, text[i] - '0', 10, FILEREF_NUMBER_LIMIT)) return 0;
        while (i < close && !IsDigit(text[i])) ++i;
        for (; i < close && IsDigit(text[i]); ++i)
            if (!AddDigit(lColumn, text[i] - '0', 10, FILEREF_NUMBER_LIMIT)) return 0;
    }
    if (lLine == 0) return 0;
    req.m_strFile = AnsiLower(name);
    req.m_lLine = lLine;
    req.m_nColumn = static_cast<int>(lColumn);
    req.m_bAddress = bAddress;
    return close + 1;
}
} // namespace

std::size_t ParseFileReference(std::string_view text, COpenRequest& req) {
    std::size_t open = text.find('(');
    if (open == std::string_view::npos) return 0;

    std::size_t end = open;
    while (end > 0 && IsBlank(text[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !IsBlank(text[start - 1])) --start;
    return ReadParenthesized(text, open, text.substr(start, end - start), req);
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

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Decimal digits from i on, as long as they stay a 32-bit position; false when there are none or
// too many.
bool ReadNumber(std::string_view text, std::size_t& i, std::int64_t& lValue) {
    std::size_t start = i;
    lValue = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (!AddDigit(lValue, text[i] - '0', 10, FILEREF_NUMBER_LIMIT)) return false;
    return i > start;
}

// Where the text proper begins: past leading blanks.
std::size_t SkipBlanks(std::string_view text, std::size_t i = 0) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// Whether a name a compiler wrote before ":line:" may hold blanks: a path, or a last word that
// looks like a file name, and not a sentence that happens to hold a time ("at 10:30:").
bool CanBeSpacedName(std::string_view name) {
    if (name.find_first_of("\\/") != std::string_view::npos) return true;
    return name.substr(name.find_last_of(" \t") + 1).find('.') != std::string_view::npos;
}

// "name:line:" or "name:line:column:" at the start of the text; in gcc's include chain also
// "In file included from name:line:" and the continuation "   from name:line," .
std::size_t ParseColonReference(std::string_view text, COpenRequest& req) {
    static constexpr std::string_view included = "In file included from ";
    static constexpr std::string_view from = "from ";
    std::size_t start = SkipBlanks(text);
    bool bChain = false;
    if (start == 0 && StartsWith(text, 0, included)) {
        start = included.size();
        bChain = true;
    } else if (start > 0 && StartsWith(text, start, from)) {
        start += from.size();
        bChain = true;
    }
    std::size_t i = start;
    if (i + 2 < text.size() && IsAsciiLetter(text[i]) && text[i + 1] == ':' && IsSlash(text[i + 2])) i += 2;
    std::size_t colon = text.find(':', i);
    if (colon == std::string_view::npos || colon == start) return 0;
    std::string_view name = text.substr(start, colon - start);
    if (name.find_first_of("\"()") != std::string_view::npos || IsBlank(name.back())) return 0;
    if (name.find_first_of(" \t") != std::string_view::npos && !CanBeSpacedName(name)) return 0;
    std::size_t j = colon + 1;
    std::int64_t lLine = 0, lColumn = 0;
    auto ends = [&](std::size_t k) { return k < text.size() && (text[k] == ':' || (bChain && text[k] == ',')); };
    if (!ReadNumber(text, j, lLine) || !ends(j) || lLine == 0) return 0;
    std::size_t used = ++j;
    if (ReadNumber(text, j, lColumn) && ends(j))
        used = j + 1;
    else
        lColumn = 0;
    req.m_strFile = AnsiLower(name);
    req.m_lLine = lLine;
    req.m_nColumn = static_cast<int>(lColumn);
    req.m_bAddress = false;
    return used;
}

// "\"name\"(position)" at the start of the text.
std::size_t ParseQuotedReference(std::string_view text, COpenRequest& req) {
    std::size_t start = SkipBlanks(text);
    if (start >= text.size() || text[start] != '"') return 0;
    std::size_t quote = text.find('"', start + 1);
    if (quote == std::string_view::npos) return 0;
    std::size_t open = SkipBlanks(text, quote + 1);
    if (open >= text.size() || text[open] != '(') return 0;
    return ReadParenthesized(text, open, text.substr(start + 1, quote - start - 1), req);
}

// A line that begins with an absolute path names the file by all that comes before "(".
std::size_t ParseRootedReference(std::string_view text, COpenRequest& req) {
    std::size_t start = SkipBlanks(text);
    std::string_view rest = text.substr(start);
    bool bDrive = rest.size() > 2 && IsAsciiLetter(rest[0]) && rest[1] == ':' && IsSlash(rest[2]);
    bool bShare = rest.size() > 2 && rest[0] == '\\' && rest[1] == '\\';
    if (!bDrive && !bShare) return 0;
    std::size_t open = text.find('(', start);
    if (open == std::string_view::npos) return 0;
    std::string_view name = Trim(text.substr(start, open - start));
    if (name.find_first_of(":\"", bDrive ? 2 : 0) != std::string_view::npos) return 0;
    return ReadParenthesized(text, open, name, req);
}
} // namespace

std::size_t ParseLogReference(std::string_view text, COpenRequest& req) {
    COpenRequest found;
    std::size_t used = ParseQuotedReference(text, found);
    if (!used) used = ParseColonReference(text, found);
    if (!used) used = ParseRootedReference(text, found);
    if (!used) used = ParseFileReference(text, found);
    // No file name holds a double quote: one left over is a quote that did not close.
    if (!used || found.m_strFile.size() > FILEREF_NAME_LIMIT || found.m_strFile.find('"') != std::string::npos)
        return 0;
    req = std::move(found);
    return used;
}

std::string QuoteReferenceName(std::string_view name) {
    if (name.find_first_of(" \t()") == std::string_view::npos) return std::string(name);
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}
