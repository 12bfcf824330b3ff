// The colouring settings: which language a file gets, and the colours as the settings file keeps them.
#include "core/syntaxsettings.h"
#include "fake_settings_system.h"
#include "text/syntaxscheme.h"

#include <gtest/gtest.h>

namespace {

// Rows cover drive paths with backslashes, a forward-slash path, upper-case extensions and names,
// whole file names such as MAKEFILE, and names that must not match: a makefile with an extra
// extension, a dot only in a directory, a second extension, no extension and an empty path.
TEST(SyntaxFiles, TheDefaultTableKnowsEachLanguagesFiles) {
    struct Row {
        const char* path;
        ELanguage nLang;
    } rows[] = {
        {"c:\\src\\main.c", LANG_C},        {"x.CPP", LANG_C},        {"a.cc", LANG_C},
        {"a.cxx", LANG_C},                  {"d:\\inc\\w.H", LANG_C}, {"t.hpp", LANG_C},
        {"t.inl", LANG_C},                  {"app.rc", LANG_RC},      {"app.rc2", LANG_RC},
        {"about.dlg", LANG_RC},             {"c:\\p\\MAKEFILE", LANG_MAKE}, {"GNUmakefile", LANG_MAKE},
        {"prog.mak", LANG_MAKE},            {"rules.mk", LANG_MAKE},  {"zendl.def", LANG_DEF},
        {"go.bat", LANG_BATCH},             {"go.CMD", LANG_BATCH},   {"orbeld.ini", LANG_INI},
        {"boot.asm", LANG_ASM},             {"readme.txt", LANG_NONE}, {"makefile.bak", LANG_NONE},
        {"c:\\dir.c\\notes", LANG_NONE},    {"x.c.txt", LANG_NONE},   {"noext", LANG_NONE},
        {"src/unix/style.h", LANG_C},       {"", LANG_NONE},
    };
    // A default-constructed settings object has colouring on and the built-in table, so every row
    // checks that table.
    CSyntaxSettings s;
    for (const Row& r : rows) EXPECT_EQ(LanguageForFile(s, r.path), r.nLang) << r.path;
    // With colouring off every file gets LANG_NONE, even one the table lists.
    s.bEnabled = false;
    EXPECT_EQ(LanguageForFile(s, "main.c"), LANG_NONE);
}

TEST(SyntaxFiles, AUserTableAddsAndOverridesExtensions) {
    CSyntaxSettings s;
    // Entries are split on semicolons, commas and spaces, several patterns may share one language,
    // a leading asterisk is accepted, spaces around the equals sign and lower-case language names
    // are allowed, and a whole name such as Makefile.in is a pattern too.
    s.strFiles = " .pas=ASM ; *.y .l ,.ixx = c;Makefile.in=make;.c=INI;";
    EXPECT_EQ(LanguageForFile(s, "a.pas"), LANG_ASM);
    EXPECT_EQ(LanguageForFile(s, "a.y"), LANG_C);
    EXPECT_EQ(LanguageForFile(s, "a.ixx"), LANG_C);
    // Whole-name patterns match regardless of case.
    EXPECT_EQ(LanguageForFile(s, "makefile.IN"), LANG_MAKE);
    EXPECT_EQ(LanguageForFile(s, "a.c"), LANG_INI); // the first entry that names the file wins
    // .cpp is in the default table, yet it no longer matches: a user table replaces the default
    // one rather than being merged with it.
    EXPECT_EQ(LanguageForFile(s, "a.cpp"), LANG_NONE);
    s.strFiles = ".x=COBOL";
    // A language name the lexers do not know gives no colouring rather than a failure.
    EXPECT_EQ(LanguageForFile(s, "a.x"), LANG_NONE);
}

// An empty table is valid, but each entry needs both a pattern and a language, so a missing side,
// a trailing entry without one, or only separators and a bare equals sign are refused.
TEST(SyntaxFiles, MalformedTablesAreRefused) {
    EXPECT_TRUE(IsValidSyntaxFileTable(SYNTAX_DEFAULT_FILES));
    EXPECT_TRUE(IsValidSyntaxFileTable(""));
    for (const char* bad : {".c", ".c=", "=C", ".c=C;.h", " ; = ;"}) EXPECT_FALSE(IsValidSyntaxFileTable(bad)) << bad;
    // What the settings dialog takes also names only languages the lexers know.
    EXPECT_TRUE(IsKnownSyntaxFileTable(SYNTAX_DEFAULT_FILES));
    EXPECT_TRUE(IsKnownSyntaxFileTable(".y=c; .log=Log"));
    // The syntax is fine here; only the unknown language name makes it fail.
    EXPECT_FALSE(IsKnownSyntaxFileTable(".pas=PASCAL"));
    // The known-language check still refuses a malformed table.
    EXPECT_FALSE(IsKnownSyntaxFileTable(".c"));
}

TEST(SyntaxColours, StoredColoursRoundTripAndBadEntriesStayTheSchemes) {
    // Starting from the scheme colours means every class the test leaves alone is stored as the
    // scheme marker.
    auto colours = CSyntaxSettings::MakeSchemeColours();
    colours[SYN_COMMENT] = 0x00336699; // blue 33, green 66, red 99
    colours[SYN_STRING] = 0;
    std::string text = FormatSyntaxColours(colours);
    // Colours are written as RRGGBB text, the byte order reversed from the stored value, and a
    // class left to the scheme is written as a dash; the comment colour is the fifth field and the
    // zero string colour starts the sixth.
    EXPECT_EQ(text.substr(0, 18), "-,-,-,-,996633,000");
    EXPECT_EQ(ParseSyntaxColours(text), colours);
    // Fields are taken by position: a wrong length or non-hex characters fall back to the scheme,
    // a leading hash and surrounding spaces are allowed, hex case does not matter, and fields past
    // the end of the text stay the scheme's.
    auto parsed = ParseSyntaxColours("12345,#FF0000,xyzxyz, 00ff00 ");
    EXPECT_EQ(parsed[0], SYNTAX_SCHEME_COLOUR);
    EXPECT_EQ(parsed[1], 0x000000FFu);
    EXPECT_EQ(parsed[2], SYNTAX_SCHEME_COLOUR);
    EXPECT_EQ(parsed[3], 0x0000FF00u);
    EXPECT_EQ(parsed[4], SYNTAX_SCHEME_COLOUR);
}

TEST(SyntaxColours, SettingsFileRoundTripKeepsEveryField) {
    CFakeProfileFiles profile;
    // The settings file is backed by a fake profile, and both writing and reading use index 0 of
    // it.
    CIniFile ini("Settings|", profile);
    CSyntaxSettings s;
    s.bEnabled = false;
    s.bPrint = false;
    s.strFiles = ".q=C";
    s.colours[SYN_KEYWORD] = 0x00123456;
    WriteSyntaxSettings(ini, 0, s);
    CSyntaxSettings back;
    ReadSyntaxSettings(ini, 0, back);
    // Every field was changed from its default before writing, so equality shows each one is
    // stored and read back.
    EXPECT_TRUE(back == s);
    // A broken table in the file leaves the default.
    ini.SetString(0, "ColourFiles", ".c");
    CSyntaxSettings fresh;
    ReadSyntaxSettings(ini, 0, fresh);
    EXPECT_EQ(fresh.strFiles, SYNTAX_DEFAULT_FILES);
}

TEST(SyntaxColours, TheSchemeFollowsTheBackgroundUnlessTheUserChose) {
    CSyntaxSettings s;
    const std::uint32_t white = 0xFFFFFF, black = 0, navy = 0x00400000;
    // Dark covers a deep blue as well as black.
    EXPECT_FALSE(IsDarkColour(white));
    EXPECT_TRUE(IsDarkColour(black));
    EXPECT_TRUE(IsDarkColour(navy));
    // Default colours are checked per class against both backgrounds, with no user choice set.
    for (int c = SYN_KEYWORD; c < SYN_CLASSES; ++c) {
        auto nClass = static_cast<ESyntaxClass>(c);
        if (nClass == SYN_OPERATOR) { // keeps the window's text colour on either background
            EXPECT_EQ(SyntaxColour(s, nClass, white), SYNTAX_SCHEME_COLOUR);
            EXPECT_EQ(SyntaxColour(s, nClass, black), SYNTAX_SCHEME_COLOUR);
            continue;
        }
        // Each class stands out from the background it is meant for.
        EXPECT_FALSE(IsDarkColour(SyntaxColour(s, nClass, black))) << c;
        std::uint32_t onWhite = SyntaxColour(s, nClass, white);
        EXPECT_NE(onWhite, white) << c;
        // SYN_WARNING is the one class allowed a light colour on white, as long as it differs from
        // white.
        EXPECT_TRUE(IsDarkColour(onWhite) || c == SYN_WARNING) << c;
    }
    EXPECT_EQ(SyntaxColour(s, SYN_TEXT, white), SYNTAX_SCHEME_COLOUR);
    // A user's colour is returned unchanged on either background.
    s.colours[SYN_COMMENT] = 0x00ABCDEF;
    EXPECT_EQ(SyntaxColour(s, SYN_COMMENT, black), 0x00ABCDEFu);
    EXPECT_EQ(SyntaxColour(s, SYN_COMMENT, white), 0x00ABCDEFu);
}

} // namespace
