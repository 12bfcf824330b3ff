// The built-in colour schemes.
#include "text/syntaxscheme.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Packs the channels as 0x00BBGGRR, with red in the low byte: Rgb(0, 0, 192) is 0xC00000.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// Muted on white: keywords blue, types teal, comments green, strings dark red, as programmers expect.
// Operators keep the text colour: they are many, and each change of colour costs a drawing call.
constexpr std::array<std::uint32_t, SYN_CLASSES> LIGHT{
    SYNTAX_SCHEME_COLOUR, Rgb(0, 0, 192),   Rgb(0, 112, 128),  Rgb(128, 64, 0),  Rgb(0, 128, 0),
    Rgb(163, 21, 21),     Rgb(9, 134, 88),  SYNTAX_SCHEME_COLOUR,   Rgb(0, 0, 192),   Rgb(128, 0, 128),
    Rgb(0, 0, 192),       Rgb(128, 0, 128), Rgb(96, 64, 0),    Rgb(0, 0, 238),   Rgb(192, 0, 0),
    Rgb(200, 0, 0),       Rgb(176, 112, 0), Rgb(192, 0, 0),    Rgb(0, 128, 0)};

// Light tones that keep their contrast on a dark background.
constexpr std::array<std::uint32_t, SYN_CLASSES> DARK{
    SYNTAX_SCHEME_COLOUR,  Rgb(86, 156, 214),  Rgb(78, 201, 176),  Rgb(197, 134, 192), Rgb(106, 153, 85),
    Rgb(206, 145, 120),    Rgb(181, 206, 168), SYNTAX_SCHEME_COLOUR, Rgb(86, 156, 214),  Rgb(156, 220, 254),
    Rgb(220, 220, 170),    Rgb(156, 220, 254), Rgb(215, 186, 125), Rgb(102, 178, 255), Rgb(255, 200, 80),
    Rgb(255, 100, 100),    Rgb(220, 180, 80),  Rgb(244, 110, 110), Rgb(110, 200, 110)};

} // namespace

// Weights red, green and blue by 299, 587 and 114 per thousand, and calls a colour dark when the
// weighted sum falls below 128. Mid grey (128, 128, 128) sums to exactly 128000, which is not
// below 128000, so it takes the light scheme. (100, 100, 100) sums to 100000 and takes the dark
// one.
bool IsDarkColour(std::uint32_t rgb) {
    unsigned r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return r * 299 + g * 587 + b * 114 < 128 * 1000;
}

std::uint32_t SchemeColour(ESyntaxClass nClass, bool bDark) {
    // The tables are indexed in ESyntaxClass order. A class past their end answers the window's
    // text colour instead of reading beyond them.
    if (nClass >= SYN_CLASSES) return SYNTAX_SCHEME_COLOUR;
    return (bDark ? DARK : LIGHT)[nClass];
}

std::uint32_t SyntaxColour(const CSyntaxSettings& s, ESyntaxClass nClass, std::uint32_t rgbBackground) {
    // SYNTAX_SCHEME_COLOUR in the settings means the user chose nothing for the class, so it falls
    // through to the built-in scheme that the background picks.
    if (nClass < SYN_CLASSES && s.colours[nClass] != SYNTAX_SCHEME_COLOUR) return s.colours[nClass];
    return SchemeColour(nClass, IsDarkColour(rgbBackground));
}

ELanguage LanguageForFile(const CSyntaxSettings& s, std::string_view path) {
    if (!s.bEnabled) return LANG_NONE;
    return LanguageFromName(LanguageNameForFile(s.strFiles, path));
}

bool IsKnownSyntaxFileTable(std::string_view table) {
    std::vector<std::string> names;
    // A malformed table fails before any name is looked up. A well-formed table that lists no
    // names passes.
    if (!IsValidSyntaxFileTable(table, &names)) return false;
    for (const std::string& name : names)
        if (LanguageFromName(name) == LANG_NONE) return false;
    return true;
}

// Each class gets at most one of the two flags, never both. Classes not listed here print plain.
unsigned SyntaxStyle(ESyntaxClass nClass) {
    switch (nClass) {
    case SYN_KEYWORD:
    case SYN_TYPE:
    case SYN_PREPROCESSOR:
    case SYN_SECTION:
    case SYN_TARGET:
    case SYN_ERROR: return SYNTAX_BOLD;
    case SYN_COMMENT:
    case SYN_STRING:
    case SYN_WARNING: return SYNTAX_ITALIC;
    default: return 0;
    }
}
