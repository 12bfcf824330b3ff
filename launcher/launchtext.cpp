// The texts the launcher builds from its command line and the registration database.
#include "launcher/launchtext.h"

#include <algorithm>

namespace {
constexpr std::string_view PLACEHOLDER = "%1";
constexpr std::string_view BLANKS = " \t";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only spaces and tabs count as blanks. An all-blank text gives an empty view.
std::string_view Trim(std::string_view s) {
    std::size_t first = s.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(BLANKS) - first + 1);
}

// Where a file reference that ends the text starts, as Orbeld reads one: the first "(" after a
// name, the first ")" closing the text, and a line (or address) other than 0 in between.
std::size_t TrailingReference(std::string_view text) {
    // There is no reference when the text has no "(" or only blanks before it, so "(12)" stays a
    // name.
    std::size_t open = text.find('(');
    if (open == std::string_view::npos || Trim(text.substr(0, open)).empty()) return std::string_view::npos;
    // The first ")" after the "(" must be the last character: "a.c(12)" passes, while "a(1).c" and
    // "a.c(12) x" do not.
    if (text.find(')', open) != text.size() - 1) return std::string_view::npos;
    std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    inside.remove_prefix(std::min(inside.size(), inside.find_first_not_of(BLANKS)));
    // After a "0x" prefix hex digits count, otherwise decimal ones. The scan stops at the first
    // other character, so "12,5" is read as 12. "(0x1f0)" is a reference, while "(0)" and "(0x)"
    // give npos, which leaves the whole text as the name.
    bool bAddress = inside.size() > 1 && inside[0] == '0' && (inside[1] == 'x' || inside[1] == 'X');
    if (bAddress) inside.remove_prefix(2);
    bool bNonZero = false;
    for (char c : inside) {
        if (!(bAddress ? IsHexDigit(c) : IsDigit(c))) break;
        bNonZero = bNonZero || c != '0';
    }
    return bNonZero ? open : std::string_view::npos;
}
} // namespace

std::string FileNameFromCommandLine(std::string_view cmdLine) {
    std::string_view name = cmdLine;
    // Trimming here only decides whether quotes surround the name. An unquoted line comes back
    // with its blanks, which MakeNameFull later trims.
    std::size_t first = name.find_first_not_of(" \t");
    std::size_t last = name.find_last_not_of(" \t");
    if (first != std::string_view::npos) {
        std::string_view trimmed = name.substr(first, last - first + 1);
        if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
            return std::string(trimmed.substr(1, trimmed.size() - 2));
    }
    return std::string(name);
}

std::string MakeNameFull(std::string_view fileName, const FullPathFn& fullPath) {
    std::string_view text = Trim(fileName);
    if (text.empty()) return std::string(fileName);
    std::size_t ref = TrailingReference(text);
    std::string_view name = ref == std::string_view::npos ? text : Trim(text.substr(0, ref));
    std::string full = fullPath(std::string(name));
    // When fullPath gives nothing, the caller's text returns untouched, blanks included.
    if (full.empty()) return std::string(fileName);
    // The reference is appended from its "(" on, so blanks before it go: "a.c (12)" becomes the
    // full form of a.c followed by "(12)".
    if (ref != std::string_view::npos) full += text.substr(ref);
    return full;
}

std::string BuildOpenCommand(std::string_view fileName) {
    std::string text = "[open(\"";
    text += fileName;
    text += "\")]";
    return text;
}

std::string ExpandRegisteredCommand(std::string_view command, std::string_view fileName) {
    std::string result;
    std::size_t pos = 0;
    for (;;) {
        std::size_t found = command.find(PLACEHOLDER, pos);
        if (found == std::string_view::npos) break;
        // A placeholder counts as quoted only when a double quote stands directly on each side,
        // and those quotes are then replaced together with it. For example, run "%1" with C:\x.c
        // gives run "C:\x.c", with one pair of quotes.
        bool bQuoted = found > pos && command[found - 1] == '"' &&
                       found + PLACEHOLDER.size() < command.size() &&
                       command[found + PLACEHOLDER.size()] == '"';
        std::size_t begin = bQuoted ? found - 1 : found;
        std::size_t end = found + PLACEHOLDER.size() + (bQuoted ? 1 : 0);
        result += command.substr(pos, begin - pos);
        // With an empty file name the placeholder, and its quotes if it had them, simply
        // disappear.
        if (!fileName.empty()) {
            result += '"';
            result += fileName;
            result += '"';
        }
        pos = end;
    }
    result += command.substr(pos);
    return result;
}
