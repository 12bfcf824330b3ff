// Reading and writing the colouring settings, and finding a file's language in the table.
#include "core/syntaxsettings.h"

#include <algorithm>
#include <cstdio>

namespace {

// Folds only the ASCII letters A to Z, so the result does not depend on the locale and bytes above
// 127 pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because the three-iterator std::equal would otherwise read past the
// end of a shorter b.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Strips only blanks and tabs, and returns a view into the same characters.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls fn(patterns, name) per entry; stops and answers false when fn does or an entry is malformed.
template <class F>
bool ForEachEntry(std::string_view table, F fn) {
    // Entries are cut at each ';'. An empty or blank entry, such as the one after a trailing ';'
    // or between ";;", is skipped rather than refused.
    while (!table.empty()) {
        std::size_t semi = table.find(';');
        std::string_view entry = Trim(table.substr(0, semi));
        table = semi == std::string_view::npos ? std::string_view{} : table.substr(semi + 1);
        if (entry.empty()) continue;
        // The last '=' splits the entry, so "a=b=C" gives the patterns "a=b" and the name "C".
        std::size_t eq = entry.rfind('=');
        // An entry with no '=', or with nothing but blanks on either side of it, refuses the
        // table. For example, ".c=" or "=C" ends the scan with false.
        if (eq == std::string_view::npos || Trim(entry.substr(eq + 1)).empty() || Trim(entry.substr(0, eq)).empty()) return false;
        if (!fn(Trim(entry.substr(0, eq)), Trim(entry.substr(eq + 1)))) return false;
    }
    // An empty table, or one holding only separators, is valid.
    return true;
}

// Gives 0 to 15 for a hex digit of either case, and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

// The file name is whatever follows the last '\', '/' or ':', and the extension runs from its last
// dot with the dot kept. For example, "C:\src\Makefile" gives the name "Makefile" and an empty
// extension, while "x.tar.gz" gives ".gz".
std::string LanguageNameForFile(std::string_view table, std::string_view path) {
    std::size_t slash = path.find_last_of("\\/:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    std::string found;
    // Entries are searched in table order, and the first matching pattern wins because returning
    // false stops the scan. ForEachEntry's result is ignored, so a malformed entry simply ends the
    // search, and only the entries before it are tried.
    ForEachEntry(table, [&](std::string_view patterns, std::string_view lang) {
        while (!patterns.empty()) {
            // Patterns are separated by blanks, commas or tabs. Runs of separators produce empty
            // pieces, which are skipped.
            std::size_t sp = patterns.find_first_of(" ,\t");
            std::string_view p = patterns.substr(0, sp);
            patterns = sp == std::string_view::npos ? std::string_view{} : patterns.substr(sp + 1);
            if (p.empty()) continue;
            if (p[0] == '*') p.remove_prefix(1); // "*.mak" reads as ".mak"
            // For example, with "*.mak" the pattern becomes ".mak", which matches "Rules.MAK"
            // through its extension. "makefile" has no leading dot, so it must equal the whole
            // name, in any case.
            if (p[0] == '.' ? EqualNoCase(p, ext) : EqualNoCase(p, name)) {
                found = lang;
                return false;
            }
        }
        return true;
    });
    return found;
}

// Names are appended in table order, with duplicates kept, and pNames is not cleared first. When
// the table is refused, the names of the entries before the bad one have already been appended.
bool IsValidSyntaxFileTable(std::string_view table, std::vector<std::string>* pNames) {
    return ForEachEntry(table, [pNames](std::string_view, std::string_view name) {
        if (pNames) pNames->emplace_back(name);
        return true;
    });
}

// Each stored value is 0x00BBGGRR, and its low byte is printed first, so 0x00336699 is written as
// "996633". The 8-byte buffer holds the six digits plus the terminator.
std::string FormatSyntaxColours(const std::array<std::uint32_t, SYNTAX_COLOURS>& colours) {
    std::string out;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i) out += ',';
        if (colours[i] == SYNTAX_SCHEME_COLOUR) {
            out += '-';
        } else {
            char buf[8];
            std::uint32_t c = colours[i];
            std::snprintf(buf, sizeof buf, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            out += buf;
        }
    }
    return out;
}

// Starts with every class on the scheme's colour. The n-th comma-separated item sets class n, and
// items after the nineteenth are ignored.
std::array<std::uint32_t, SYNTAX_COLOURS> ParseSyntaxColours(std::string_view text) {
    auto colours = CSyntaxSettings::MakeSchemeColours();
    for (std::size_t i = 0; i < colours.size() && !text.empty(); ++i) {
        std::size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // A leading '#' is accepted, so "#996633" and "996633" mean the same colour. Any other
        // length, including "-", leaves the class on the scheme's colour.
        if (item.size() == 7 && item[0] == '#') item.remove_prefix(1);
        if (item.size() != 6) continue;
        std::uint32_t rgb = 0;
        bool bOk = true;
        for (char c : item) {
            int d = HexDigit(c);
            bOk = bOk && d >= 0;
            // A bad digit still shifts the accumulator so the loop runs to the end, but bOk then
            // discards the whole item.
            rgb = rgb << 4 | static_cast<std::uint32_t>(d < 0 ? 0 : d);
        }
        // For example, "996633" accumulates to 0x996633 and is stored as 0x00336699, which
        // FormatSyntaxColours writes back as "996633".
        if (bOk) colours[i] = (rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); // RRGGBB to 0x00BBGGRR
    }
    return colours;
}

// A key that is missing leaves its field as it was. For the switches, only "0" after trimming
// means off, so an empty value means on. A table that fails validation is ignored, and the
// previous strFiles is kept.
void ReadSyntaxSettings(const CIniFile& ini, int nSection, CSyntaxSettings& s) {
    std::string text;
    if (ini.GetString(nSection, "Colouring", text)) s.bEnabled = Trim(text) != "0";
    if (ini.GetString(nSection, "ColourPrinting", text)) s.bPrint = Trim(text) != "0";
    if (ini.GetString(nSection, "ColourFiles", text) && IsValidSyntaxFileTable(text)) s.strFiles = text;
    if (ini.GetString(nSection, "Colours", text)) s.colours = ParseSyntaxColours(text);
}

// Writes all four keys unconditionally. A class on the scheme's colour is saved as "-".
void WriteSyntaxSettings(CIniFile& ini, int nSection, const CSyntaxSettings& s) {
    ini.SetString(nSection, "Colouring", s.bEnabled ? "1" : "0");
    ini.SetString(nSection, "ColourPrinting", s.bPrint ? "1" : "0");
    ini.SetString(nSection, "ColourFiles", s.strFiles);
    ini.SetString(nSection, "Colours", FormatSyntaxColours(s.colours));
}
