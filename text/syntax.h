// Syntax colouring: the languages, the classes a character can belong to, and one lexer per language
// that colours a single line from the state the previous line ended in. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a character is, for its colour. The last few are for results logs rather than source.
enum ESyntaxClass : std::uint8_t {
    SYN_TEXT = 0,
    SYN_KEYWORD,
    SYN_TYPE,
    SYN_PREPROCESSOR,
    SYN_COMMENT,
    SYN_STRING,
    SYN_NUMBER,
    SYN_OPERATOR,
    SYN_SECTION,  // INI [section]
    SYN_KEY,      // INI key=
    SYN_TARGET,   // makefile targets, batch labels
    SYN_VARIABLE, // makefile and batch variables
    SYN_RECIPE,   // makefile commands
    SYN_LINK,     // a file reference in a log
    SYN_MATCH,    // the text Global Search found
    SYN_ERROR,
    SYN_WARNING,
    SYN_OLD, // compare: a line only in the first file
    SYN_NEW, // compare: a line only in the second file
    SYN_CLASSES
};

enum ELanguage : std::uint8_t {
    LANG_NONE = 0,
    LANG_C,     // C and C++
    LANG_RC,    // resource scripts
    LANG_MAKE,  // makefiles
    LANG_DEF,   // module-definition files
    LANG_BATCH, // batch files
    LANG_INI,
    LANG_ASM,
    LANG_LOG, // results logs and compiler output: references, errors, warnings, compare lines
    LANG_COUNT
};

// The language's name as the extension table writes it ("C", "RC", ...); LANG_NONE for an unknown name.
std::string_view LanguageName(ELanguage nLang);
ELanguage LanguageFromName(std::string_view name);

// What carries over from one line to the next. Two lines whose start states are equal colour alike,
// so a change whose line ends in the same state as before leaves the lines after it as they were.
struct CLexState {
    std::uint8_t nMode = 0;    // what the line ended inside (a block comment, a string, ...)
    std::uint8_t bPreproc = 0; // a preprocessor line continued with a backslash
    std::uint8_t nDelim = 0;   // raw string delimiter length
    char szDelim[16] = {};     // a C++ raw string's delimiter, the longest the language allows
    bool operator==(const CLexState&) const = default;
};

// Colours one line (without its line break) that starts in state st; pClasses, when given, receives
// one ESyntaxClass per byte. Answers the state the next line starts in.
CLexState LexLine(ELanguage nLang, const CLexState& st, std::string_view line, std::uint8_t* pClasses);
// Whether a line of the language can start in another state than the first line: false when every line
// is coloured on its own, so no line above it needs lexing to colour it.
bool LanguageCarriesState(ELanguage nLang);

// A compiler's message line (gcc, clang and MSVC forms): SYN_ERROR, SYN_WARNING or SYN_TEXT.
ESyntaxClass ClassifyMessageLine(std::string_view line);
