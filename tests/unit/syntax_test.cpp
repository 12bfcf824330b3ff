// The lexers on the lines that trip colouring up, and the checkpoints against a full lex after random edits.
#include "text/syntax.h"
#include "text/syntaxlines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Every line's classes, lexed from the first line on.
std::vector<std::vector<std::uint8_t>> LexAll(ELanguage nLang, const std::vector<std::string>& lines,
                                              std::vector<CLexState>* pStarts = nullptr) {
    std::vector<std::vector<std::uint8_t>> out;
    // A default state is the one the first line starts in.
    CLexState st;
    for (const auto& line : lines) {
        // Recorded before lexing, so (*pStarts)[i] is the state line i begins in, which is what
        // the checkpoint tests compare against.
        if (pStarts) pStarts->push_back(st);
        out.emplace_back(line.size());
        // LexLine writes one class per character into the line's buffer and returns the state the
        // next line starts in.
        st = LexLine(nLang, st, line, out.back().data());
    }
    return out;
}

// Names are indexed by class number, so their order must follow ESyntaxClass. Tests compare names
// so that a failure shows words rather than numbers.
const char* ClassName(int n) {
    static const char* names[] = {"text",    "keyword",  "type",   "preprocessor", "comment", "string", "number",
                                  "operator", "section", "key",    "target",       "variable", "recipe", "link",
                                  "match",   "error",    "warning", "old",         "new"};
    return n < SYN_CLASSES ? names[n] : "?";
}

// One colouring check: lex all lines in nLang, then expect every character of the first occurrence
// of what on line nLine to have nClass.
struct CCase {
    ELanguage nLang;
    std::vector<std::string> lines;
    std::size_t nLine; // where to look
    std::string what;  // the first occurrence of this on the line
    ESyntaxClass nClass;
};

// googletest calls this to show a case in failure messages instead of its raw bytes.
void PrintTo(const CCase& c, std::ostream* os) {
    *os << LanguageName(c.nLang) << " line " << c.nLine << " '" << c.what << "' " << ClassName(c.nClass);
}

class SyntaxCases : public ::testing::TestWithParam<CCase> {};

// All lines are lexed from the first, so a state left open by earlier lines, such as a comment or
// a continuation, applies to the line examined.
TEST_P(SyntaxCases, ColoursTheTextAsExpected) {
    const CCase& c = GetParam();
    auto classes = LexAll(c.nLang, c.lines);
    const std::string& line = c.lines[c.nLine];
    std::size_t at = line.find(c.what);
    ASSERT_NE(at, std::string::npos) << c.what;
    // Each character is checked, so a class that starts or ends one character off is caught.
    for (std::size_t i = at; i < at + c.what.size(); ++i)
        EXPECT_EQ(ClassName(classes[c.nLine][i]), std::string(ClassName(c.nClass)))
            << "'" << c.what << "' at column " << i << " of: " << line;
}

// C and C++ cases, each named by its index in the list. Raw strings, continuations, comment
// openers inside strings and character literals holding quotes are the lines that either carry
// state to the next line or resemble another construct.
INSTANTIATE_TEST_SUITE_P(
    C, SyntaxCases,
    ::testing::Values(
        CCase{LANG_C, {"int x = 1;"}, 0, "int", SYN_TYPE}, CCase{LANG_C, {"return x;"}, 0, "return", SYN_KEYWORD},
        CCase{LANG_C, {"returned = 0;"}, 0, "returned", SYN_TEXT},
        // A comment opener inside a string is string; the comment after the string is a comment.
        CCase{LANG_C, {"s = \"/* not */ a // comment\"; // real"}, 0, "/* not */ a // comment", SYN_STRING},
        CCase{LANG_C, {"s = \"/* not */ a // comment\"; // real"}, 0, "// real", SYN_COMMENT},
        CCase{LANG_C, {"s = \"/*\";", "int y;"}, 1, "int", SYN_TYPE},
        CCase{LANG_C, {"c = '\"'; int z;"}, 0, "int", SYN_TYPE},
        CCase{LANG_C, {"s = \"a\\\"b /* x\"; int q;"}, 0, "int", SYN_TYPE},
        // // inside a block comment does not hide its end.
        CCase{LANG_C, {"/* a // b */ int k;"}, 0, "int", SYN_TYPE},
        CCase{LANG_C, {"/* a // b", "still */ int k;"}, 1, "still */", SYN_COMMENT},
        CCase{LANG_C, {"/* a // b", "still */ int k;"}, 1, "int", SYN_TYPE},
        // Line continuations carry a macro, a line comment and a string on.
        CCase{LANG_C, {"#define MAX(a, b) \\", "    ((a) > (b) ? (a) : (b))", "int after;"}, 1, "((a) > (b)", SYN_PREPROCESSOR},
        CCase{LANG_C, {"#define MAX(a, b) \\", "    ((a) > (b) ? (a) : (b))", "int after;"}, 2, "int", SYN_TYPE},
        CCase{LANG_C, {"#define X /* long", "   comment */ 1 + \\", "  2", "int y;"}, 2, "2", SYN_PREPROCESSOR},
        CCase{LANG_C, {"#define X /* long", "   comment */ 1 + \\", "  2", "int y;"}, 3, "int", SYN_TYPE},
        CCase{LANG_C, {"// one \\", "two", "int z;"}, 1, "two", SYN_COMMENT},
        CCase{LANG_C, {"// one \\", "two", "int z;"}, 2, "int", SYN_TYPE},
        CCase{LANG_C, {"s = \"a\\", "b\"; int w;"}, 1, "b\"", SYN_STRING},
        CCase{LANG_C, {"s = \"a\\", "b\"; int w;"}, 1, "int", SYN_TYPE},
        CCase{LANG_C, {"  #  include <stdio.h> // io"}, 0, "include <stdio.h>", SYN_PREPROCESSOR},
        CCase{LANG_C, {"  #  include <stdio.h> // io"}, 0, "// io", SYN_COMMENT},
        CCase{LANG_C, {"#include \"my.h\""}, 0, "\"my.h\"", SYN_STRING},
        CCase{LANG_C, {"x = a # b;"}, 0, "a", SYN_TEXT},
        // Raw strings: no escapes, quotes and comment openers inside, ended only by their delimiter.
        CCase{LANG_C, {"auto r = R\"(a \\\" /* \" b)\"; int n;"}, 0, "R\"(a \\\" /* \" b)\"", SYN_STRING},
        CCase{LANG_C, {"auto r = R\"(a \\\" /* \" b)\"; int n;"}, 0, "int", SYN_TYPE},
        CCase{LANG_C, {"auto r = R\"xy(one )\" two", ")x\" three", ")xy\"; int n;"}, 1, ")x\" three", SYN_STRING},
        CCase{LANG_C, {"auto r = R\"xy(one )\" two", ")x\" three", ")xy\"; int n;"}, 2, "int", SYN_TYPE},
        CCase{LANG_C, {"auto r = u8R\"(x)\";"}, 0, "u8R\"(x)\"", SYN_STRING},
        CCase{LANG_C, {"auto s = L\"wide\";"}, 0, "L\"wide\"", SYN_STRING},
        CCase{LANG_C, {"int R = 1; f(R);"}, 0, "R", SYN_TEXT},
        CCase{LANG_C, {"x = 0x1F + 1'000'000 + 1.5e-3f;"}, 0, "0x1F", SYN_NUMBER},
        CCase{LANG_C, {"x = 0x1F + 1'000'000 + 1.5e-3f;"}, 0, "1'000'000", SYN_NUMBER},
        CCase{LANG_C, {"x = 0x1F + 1'000'000 + 1.5e-3f;"}, 0, "1.5e-3f", SYN_NUMBER},
        CCase{LANG_C, {"x = a1 + b2;"}, 0, "a1", SYN_TEXT}, CCase{LANG_C, {"x = a1 + b2;"}, 0, "+", SYN_OPERATOR},
        CCase{LANG_C, {"char c = '\\'';  int m;"}, 0, "int", SYN_TYPE}),
    [](const ::testing::TestParamInfo<CCase>& info) { return std::to_string(info.index); });

// The other languages, each with its own rules for comments, strings and words, named by index as
// above.
INSTANTIATE_TEST_SUITE_P(
    Other, SyntaxCases,
    ::testing::Values(
        // Resource scripts: case-blind words, "" inside a string, the preprocessor.
        CCase{LANG_RC, {"IDD_ABOUT DIALOG 0, 0, 100, 50"}, 0, "DIALOG", SYN_TYPE},
        CCase{LANG_RC, {"begin"}, 0, "begin", SYN_KEYWORD},
        CCase{LANG_RC, {"  LTEXT \"Say \"\"hi\"\" /* no */\", 101, 5, 5, 90, 8"}, 0, "\"Say \"\"hi\"\" /* no */\"", SYN_STRING},
        CCase{LANG_RC, {"  LTEXT \"Say \"\"hi\"\" /* no */\", 101, 5, 5, 90, 8"}, 0, "101", SYN_NUMBER},
        CCase{LANG_RC, {"#include \"resource.h\""}, 0, "#include", SYN_PREPROCESSOR},
        CCase{LANG_RC, {"// note", "STRINGTABLE"}, 1, "STRINGTABLE", SYN_TYPE},
        // Makefiles: targets, variables, recipes, continued lines, comments.
        CCase{LANG_MAKE, {"all: prog.exe lib.a"}, 0, "all", SYN_TARGET},
        CCase{LANG_MAKE, {"all: prog.exe lib.a"}, 0, "prog.exe lib.a", SYN_TEXT},
        CCase{LANG_MAKE, {"CFLAGS := -O2 $(EXTRA) # tuned"}, 0, "CFLAGS", SYN_VARIABLE},
        CCase{LANG_MAKE, {"CFLAGS := -O2 $(EXTRA) # tuned"}, 0, ":=", SYN_OPERATOR},
        CCase{LANG_MAKE, {"CFLAGS := -O2 $(EXTRA) # tuned"}, 0, "$(EXTRA)", SYN_VARIABLE},
        CCase{LANG_MAKE, {"CFLAGS := -O2 $(EXTRA) # tuned"}, 0, "# tuned", SYN_COMMENT},
        CCase{LANG_MAKE, {"x: y", "\t$(CC) -c $< -o $@ # not a comment"}, 1, "-c", SYN_RECIPE},
        CCase{LANG_MAKE, {"x: y", "\t$(CC) -c $< -o $@ # not a comment"}, 1, "$(CC)", SYN_VARIABLE},
        CCase{LANG_MAKE, {"x: y", "\t$(CC) -c $< -o $@ # not a comment"}, 1, "# not a comment", SYN_RECIPE},
        CCase{LANG_MAKE, {"OBJS = a.o \\", "  b.o: c", "z: w"}, 1, "b.o: c", SYN_TEXT},
        CCase{LANG_MAKE, {"OBJS = a.o \\", "  b.o: c", "z: w"}, 2, "z", SYN_TARGET},
        CCase{LANG_MAKE, {"x:", "\techo one \\", "  two", "y: z"}, 2, "two", SYN_RECIPE},
        CCase{LANG_MAKE, {"# comment \\", "still: comment"}, 1, "still: comment", SYN_COMMENT},
        CCase{LANG_MAKE, {"$(OUT)/%.o: %.c"}, 0, "$(OUT)", SYN_VARIABLE},
        CCase{LANG_MAKE, {"$(OUT)/%.o: %.c"}, 0, "/%.o", SYN_TARGET},
        CCase{LANG_MAKE, {"ifeq ($(OS),Windows_NT)"}, 0, "ifeq", SYN_PREPROCESSOR},
        CCase{LANG_MAKE, {"!include <win32.mak>"}, 0, "!include <win32.mak>", SYN_PREPROCESSOR},
        CCase{LANG_MAKE, {"c:\\out\\app.exe: main.obj"}, 0, "c:\\out\\app.exe", SYN_TARGET},
        CCase{LANG_MAKE, {"run: app ; ./app"}, 0, "./app", SYN_RECIPE},
        // Module-definition files.
        CCase{LANG_DEF, {"LIBRARY zendl ; the bar"}, 0, "LIBRARY", SYN_KEYWORD},
        CCase{LANG_DEF, {"LIBRARY zendl ; the bar"}, 0, "; the bar", SYN_COMMENT},
        CCase{LANG_DEF, {"  CreateBar @12 NONAME"}, 0, "@12", SYN_NUMBER},
        CCase{LANG_DEF, {"  CreateBar @12 NONAME"}, 0, "CreateBar", SYN_TEXT},
        CCase{LANG_DEF, {"DESCRIPTION 'a ; b'"}, 0, "'a ; b'", SYN_STRING},
        // Batch files: quotes pair off in order, variables inside strings, echo text, comments.
        CCase{LANG_BATCH, {"if \"%~1\"==\"\" goto usage"}, 0, "%~1", SYN_VARIABLE},
        CCase{LANG_BATCH, {"if \"%~1\"==\"\" goto usage"}, 0, "==", SYN_OPERATOR},
        CCase{LANG_BATCH, {"if \"%~1\"==\"\" goto usage"}, 0, "goto", SYN_KEYWORD},
        CCase{LANG_BATCH, {"set X=\"a \"\"b\"\" c\" & echo done"}, 0, "\"a \"\"b\"\" c\"", SYN_STRING},
        CCase{LANG_BATCH, {"set X=\"a \"\"b\"\" c\" & echo done"}, 0, "echo", SYN_KEYWORD},
        CCase{LANG_BATCH, {"echo \"unclosed & rem x"}, 0, "\"unclosed & rem x", SYN_STRING},
        CCase{LANG_BATCH, {"echo if you set it"}, 0, "if you set it", SYN_TEXT},
        CCase{LANG_BATCH, {"@rem if set"}, 0, "rem if set", SYN_COMMENT},
        CCase{LANG_BATCH, {":: for nothing"}, 0, ":: for nothing", SYN_COMMENT},
        CCase{LANG_BATCH, {":build"}, 0, ":build", SYN_TARGET},
        CCase{LANG_BATCH, {"for %%f in (*.c) do cl %%~nxf %PATH% !v!"}, 0, "%%f", SYN_VARIABLE},
        CCase{LANG_BATCH, {"for %%f in (*.c) do cl %%~nxf %PATH% !v!"}, 0, "%%~nxf", SYN_VARIABLE},
        CCase{LANG_BATCH, {"for %%f in (*.c) do cl %%~nxf %PATH% !v!"}, 0, "%PATH%", SYN_VARIABLE},
        CCase{LANG_BATCH, {"for %%f in (*.c) do cl %%~nxf %PATH% !v!"}, 0, "!v!", SYN_VARIABLE},
        CCase{LANG_BATCH, {"copy a b >nul 2>&1"}, 0, ">", SYN_OPERATOR},
        CCase{LANG_BATCH, {"echo 50%% done"}, 0, "50%% done", SYN_TEXT},
        // INI files.
        CCase{LANG_INI, {"[Settings] ; main"}, 0, "[Settings]", SYN_SECTION},
        CCase{LANG_INI, {"[Settings] ; main"}, 0, "; main", SYN_COMMENT},
        CCase{LANG_INI, {"TabSize=8"}, 0, "TabSize", SYN_KEY},
        CCase{LANG_INI, {"Path=c:\\x;d:\\y"}, 0, "c:\\x;d:\\y", SYN_TEXT},
        CCase{LANG_INI, {"  ; Key=not"}, 0, "; Key=not", SYN_COMMENT},
        // Assembly.
        CCase{LANG_ASM, {"start:  mov ax, 0FFh ; load"}, 0, "mov", SYN_KEYWORD},
        CCase{LANG_ASM, {"start:  mov ax, 0FFh ; load"}, 0, "ax", SYN_TYPE},
        CCase{LANG_ASM, {"start:  mov ax, 0FFh ; load"}, 0, "0FFh", SYN_NUMBER},
        CCase{LANG_ASM, {"start:  mov ax, 0FFh ; load"}, 0, "; load", SYN_COMMENT},
        CCase{LANG_ASM, {"msg db 'a ; b', 0"}, 0, "'a ; b'", SYN_STRING},
        CCase{LANG_ASM, {".model small"}, 0, ".model", SYN_PREPROCESSOR},
        // Results logs: the reference in the link colour, a verdict's line in its colour, compare's sides.
        CCase{LANG_LOG, {"main.c(12): int x = 1;"}, 0, "main.c(12)", SYN_LINK},
        CCase{LANG_LOG, {"main.c(12): int x = 1;"}, 0, "int x", SYN_TEXT},
        CCase{LANG_LOG, {"\"my file.c\"(3): hit"}, 0, "\"my file.c\"(3)", SYN_LINK},
        CCase{LANG_LOG, {"src/x.c:4:2: error: 'y' undeclared"}, 0, "src/x.c:4:2", SYN_LINK},
        CCase{LANG_LOG, {"src/x.c:4:2: error: 'y' undeclared"}, 0, "'y' undeclared", SYN_ERROR},
        CCase{LANG_LOG, {"x.cpp(10,5): warning C4996: 'strcpy'"}, 0, "'strcpy'", SYN_WARNING},
        CCase{LANG_LOG, {"< 12: old line"}, 0, "< 12: old line", SYN_OLD},
        CCase{LANG_LOG, {"> 12: new line"}, 0, "> 12: new line", SYN_NEW}),
    [](const ::testing::TestParamInfo<CCase>& info) { return std::to_string(info.index); });

TEST(Syntax, BlockCommentOverTenThousandLinesEndsWhereItCloses) {
    std::vector<std::string> lines{"int a; /* opens"};
    for (int i = 0; i < 10000; ++i) lines.push_back("int b = \"x\"; // inside " + std::to_string(i));
    lines.push_back("closes */ int c;");
    lines.push_back("int d;");
    auto classes = LexAll(LANG_C, lines);
    // Every character of every inner line is checked, so neither a string's quotes nor // takes
    // over from the comment.
    for (std::size_t l = 1; l <= 10000; ++l)
        for (auto c : classes[l]) ASSERT_EQ(c, SYN_COMMENT) << "line " << l;
    const std::string& close = lines[10001];
    EXPECT_EQ(classes[10001][close.find("*/")], SYN_COMMENT);
    EXPECT_EQ(classes[10001][close.find("int")], SYN_TYPE);
    EXPECT_EQ(classes[10002][0], SYN_TYPE);
}

// Message lines in several compilers' forms are tested: "error:" or "fatal error:" after
// file:line:column, "error C2065" after a parenthesised line, and "Error E2451" at the start. A
// note, an "error:" inside source text after a reference, error and warning counts, a batch
// errorlevel test and an empty line all stay plain text.
TEST(Syntax, CompilerMessagesAreToldApartInEachCompilersForm) {
    struct Row {
        const char* line;
        ESyntaxClass nClass;
    } rows[] = {
        {"main.c:12:5: error: 'x' undeclared (first use in this function)", SYN_ERROR},
        {"x.c:3:10: fatal error: y.h: No such file or directory", SYN_ERROR},
        {"x.c:4:2: warning: unused variable 'q' [-Wunused-variable]", SYN_WARNING},
        {"x.c:4:2: note: declared here", SYN_TEXT},
        {"clang: error: linker command failed with exit code 1", SYN_ERROR},
        {"warning: no newline at end of file", SYN_WARNING},
        {"c:\\src\\a.cpp(10): error C2065: 'y': undeclared identifier", SYN_ERROR},
        {"a.cpp(10,5) : warning C4996: 'strcpy': This function may be unsafe", SYN_WARNING},
        {"LINK : fatal error LNK1104: cannot open file 'x.lib'", SYN_ERROR},
        {"Error E2451 x.c 5: Undefined symbol 'y' in function main", SYN_ERROR},
        {"Warning W8004 x.c 9: 'n' is assigned a value that is never used", SYN_WARNING},
        {"x.c(4): the error: here is in the source", SYN_TEXT},
        {"0 error(s), 2 warning(s)", SYN_TEXT},
        {"   2 errors, 1 warning generated.", SYN_TEXT},
        {"if errorlevel 1 goto failed", SYN_TEXT},
        {"grep.c(88): /* report the warning: later */", SYN_TEXT},
        {"", SYN_TEXT},
    };
    for (const Row& r : rows) EXPECT_EQ(ClassName(ClassifyMessageLine(r.line)), std::string(ClassName(r.nClass))) << r.line;
}

// Each language's name maps back to it, also when lowered; an unknown or empty name gives
// LANG_NONE.
TEST(Syntax, LanguageNamesRoundTrip) {
    for (int l = LANG_C; l < LANG_COUNT; ++l) {
        auto nLang = static_cast<ELanguage>(l);
        EXPECT_EQ(LanguageFromName(LanguageName(nLang)), nLang);
        std::string lower(LanguageName(nLang));
        // Lowered through unsigned char because tolower needs a non-negative value.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(LanguageFromName(lower), nLang);
    }
    EXPECT_EQ(LanguageFromName("Pascal"), LANG_NONE);
    EXPECT_EQ(LanguageFromName(""), LANG_NONE);
}

// The text as lines, for the checkpoints.
class CVectorSource : public CSyntaxSource {
public:
    // Keeps a reference, so edits the test makes to the vector are seen by later reads.
    explicit CVectorSource(std::vector<std::string>& lines) : m_lines(lines) {}
    std::size_t LineCount() const override { return m_lines.size(); }
    std::string_view Line(std::size_t n, std::string&) const override {
        // Counts every line read, so a test can tell whether StateAt lexed the lines above the one
        // asked for.
        ++m_nReads;
        return m_lines[n];
    }
    // Mutable because Line is const yet must count.
    mutable std::size_t m_nReads = 0;

private:
    std::vector<std::string>& m_lines;
};

// Pieces that open and close what spans lines, so random edits keep changing the state.
const char* const PIECES[] = {"/*", "*/", "\"", "'", "\\", "//", "#define X ", "R\"ab(", ")ab\"", "int ", "x", " ",
                              "\t", "$(", ")", ":", "=", "# ", ";", "[s]", "%v%", "@"};

// Zero to five pieces, so empty lines occur. The pieces open and close comments, strings, raw
// strings and continuations, so lines often change the state carried on.
std::string RandomLine(std::mt19937& rng) {
    std::string s;
    int n = static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) s += PIECES[rng() % std::size(PIECES)];
    return s;
}

// For each language, 700 random lines receive 300 random edits. After each edit the checkpoints
// are invalidated from the edited line, and three random lines' states must equal those from a
// full lex from the top.
TEST(SyntaxLines, CheckpointsAgreeWithAFullLexAfterRandomEdits) {
    for (int nLang = LANG_C; nLang < LANG_COUNT; ++nLang) {
        // A seed per language, so a failure repeats with the same edits.
        std::mt19937 rng(1234u + static_cast<unsigned>(nLang));
        std::vector<std::string> lines;
        for (int i = 0; i < 700; ++i) lines.push_back(RandomLine(rng));
        CVectorSource src(lines);
        CSyntaxLines states;
        states.SetLanguage(static_cast<ELanguage>(nLang));
        for (int step = 0; step < 300; ++step) {
            std::size_t at = rng() % lines.size();
            switch (rng() % 3) {
            case 0: lines[at] = RandomLine(rng); break;
            // Inserts 0 to 199 copies of one random line before at; 0 copies leaves the text
            // unchanged.
            case 1: lines.insert(lines.begin() + static_cast<long>(at), static_cast<std::size_t>(rng() % 200), RandomLine(rng)); break;
            default:
                // Erases from at up to 149 lines, stopping at the end, only while more than 50
                // lines remain; the range may be empty.
                if (lines.size() > 50) lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(std::min(lines.size(), at + rng() % 150)));
            }
            // Erasing from 51 lines can remove them all (at 0, with 149 asked), and one empty line
            // keeps rng() % lines.size() from dividing by zero.
            if (lines.empty()) lines.push_back("");
            // No edit changes the lines before at, so invalidating from at is enough; lines after
            // it shift on insert or erase.
            states.Invalidate(at);
            std::vector<CLexState> starts;
            LexAll(static_cast<ELanguage>(nLang), lines, &starts);
            for (int q = 0; q < 3; ++q) {
                std::size_t l = rng() % lines.size();
                // Compared with == inside ASSERT_TRUE, so the first disagreement stops the run
                // with its language, step and line.
                ASSERT_TRUE(states.StateAt(src, l) == starts[l])
                    << LanguageName(static_cast<ELanguage>(nLang)) << " step " << step << " line " << l;
            }
        }
    }
}

TEST(SyntaxLines, OnlyLanguagesThatCarryStateLexTheLinesAbove) {
    // The line-local languages answer at once, and that is right only while every line of them,
    // whatever it holds, ends in the first line's state.
    std::vector<std::string> lines;
    // Each piece appears twice around an x, so every opener and closer shows up in some line.
    for (const char* piece : PIECES) lines.push_back(std::string(piece) + "x" + piece);
    // The remaining lines, up to 5000, each open a comment, a string, a raw string and a
    // continuation at once, which would leave a state in any language that carries one.
    lines.resize(5000, "/* \"R\"ab( \\");
    for (int nLang = LANG_NONE; nLang < LANG_COUNT; ++nLang) {
        const auto lang = static_cast<ELanguage>(nLang);
        CVectorSource src(lines);
        CSyntaxLines states;
        states.SetLanguage(lang);
        // Asking for the last line makes a stateful language lex the 4999 lines above it.
        states.StateAt(src, lines.size() - 1);
        // Lines are read if and only if the language carries state; line-local languages must not
        // touch the source.
        EXPECT_EQ(src.m_nReads > 0, LanguageCarriesState(lang)) << LanguageName(lang);
        if (LanguageCarriesState(lang)) continue;
        for (const std::string& line : lines)
            ASSERT_TRUE(LexLine(lang, CLexState{}, line, nullptr) == CLexState{}) << LanguageName(lang) << " " << line;
    }
}

// Uses 50000 equal C lines that carry no state, so only the checkpoint bookkeeping is tested.
TEST(SyntaxLines, AChangeOnlyDropsWhatFollowsIt) {
    std::vector<std::string> lines(50000, "int x; y = \"s\"; // z");
    CVectorSource src(lines);
    CSyntaxLines states;
    states.SetLanguage(LANG_C);
    states.StateAt(src, 49999);
    // After asking for the last line, at least 49999 lines' states are known.
    EXPECT_GE(states.KnownLines(), 49999u);
    states.Invalidate(49990);
    EXPECT_GE(states.KnownLines(), 49990u - CSyntaxLines::CHECKPOINT_LINES);
    lines[0] = "/*";
    states.Invalidate(0);
    CLexState st = states.StateAt(src, 49999);
    EXPECT_EQ(st.nMode, LexLine(LANG_C, CLexState{}, "/*", nullptr).nMode);
    EXPECT_FALSE(st == CLexState{});
}

} // namespace
