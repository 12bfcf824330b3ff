// The colours of the classes: the two built-in schemes (for light and for dark window backgrounds),
// the user's choices over them, and the styles that stand in for colours on a monochrome printer.
// Portable.
#pragma once

#include "core/syntaxsettings.h"
#include "text/syntax.h"

#include <cstdint>
#include <string_view>

static_assert(SYN_CLASSES == SYNTAX_COLOURS, "one stored colour per class");

// A background this dark takes the dark scheme.
bool IsDarkColour(std::uint32_t rgb);
// The built-in colour (0x00BBGGRR). SYN_TEXT answers SYNTAX_SCHEME_COLOUR: the window's own text colour.
std::uint32_t SchemeColour(ESyntaxClass nClass, bool bDark);
// What a class is painted in: the user's colour where one was chosen, else the scheme's for the background.
std::uint32_t SyntaxColour(const CSyntaxSettings& s, ESyntaxClass nClass, std::uint32_t rgbBackground);

// The file's language, or LANG_NONE when colouring is off or the table does not know the file.
ELanguage LanguageForFile(const CSyntaxSettings& s, std::string_view path);

// A file table the settings can take: well formed, and every language one the lexers know.
bool IsKnownSyntaxFileTable(std::string_view table);

// For a printer without colours.
enum : unsigned { SYNTAX_BOLD = 1, SYNTAX_ITALIC = 2 };
unsigned SyntaxStyle(ESyntaxClass nClass);
