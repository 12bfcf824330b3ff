// The colouring settings: the switch, the table of file names and languages, and the colours the user
// chose, as the settings file keeps them. Portable; the lexers and the default schemes live in text/.
#pragma once

#include "core/inifile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t SYNTAX_COLOURS = 19;            // one per class the lexers give
constexpr std::uint32_t SYNTAX_SCHEME_COLOUR = 0xFFFFFFFFu; // not chosen: the scheme's colour

// Which language each file is, as "patterns=LANGUAGE" entries separated by ';'. A pattern starting
// with '.' is an extension; any other is a whole file name. Case does not matter.
constexpr std::string_view SYNTAX_DEFAULT_FILES =
    ".c .cpp .cc .cxx .h .hpp .inl=C;.rc .rc2 .dlg=RC;makefile gnumakefile .mak .mk=MAKE;.def=DEF;.bat .cmd=BATCH;"
    ".ini=INI;.asm=ASM";

struct CSyntaxSettings {
    bool bEnabled = true;
    bool bPrint = true; // printing: colours on a colour printer, bold and italic on others
    std::string strFiles{SYNTAX_DEFAULT_FILES};
    std::array<std::uint32_t, SYNTAX_COLOURS> colours = MakeSchemeColours(); // 0x00BBGGRR, as the system's
    bool operator==(const CSyntaxSettings&) const = default;

    static std::array<std::uint32_t, SYNTAX_COLOURS> MakeSchemeColours() {
        std::array<std::uint32_t, SYNTAX_COLOURS> a{};
        a.fill(SYNTAX_SCHEME_COLOUR);
        return a;
    }
};

// The language name the table gives the file (the last path component counts), or "" for none.
std::string LanguageNameForFile(std::string_view table, std::string_view path);
// A table with an entry that is not "patterns=NAME" is refused: false. pNames receives the names.
bool IsValidSyntaxFileTable(std::string_view table, std::vector<std::string>* pNames = nullptr);

// The colours as the settings file writes them: "RRGGBB" per class, "-" for the scheme's.
std::string FormatSyntaxColours(const std::array<std::uint32_t, SYNTAX_COLOURS>& colours);
// Entries that are no colour, and missing ones, stay the scheme's.
std::array<std::uint32_t, SYNTAX_COLOURS> ParseSyntaxColours(std::string_view text);

void ReadSyntaxSettings(const CIniFile& ini, int nSection, CSyntaxSettings& s);
void WriteSyntaxSettings(CIniFile& ini, int nSection, const CSyntaxSettings& s);
