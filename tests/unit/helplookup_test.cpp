// Help on a word and the include lookup: the keyword choice, the word at the caret, the help
// values of the profiles, the include line and where its file is found.
#include "resources/resource.h"
#include "tests/unit/fake_settings_system.h"
#include "ui/helplookup.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpLookup, KeywordsChooseTheEnvironmentAndAnythingElseTheSdk) {
    struct Row {
        int nSource;
        const char* pszWord;
        int nExpected;
    } rows[] = {
        {HELP_SOURCE_CHOOSE, "#define", HELP_SOURCE_ENV},
        {HELP_SOURCE_CHOOSE, "sizeof", HELP_SOURCE_ENV},
        {HELP_SOURCE_CHOOSE, "M_I86mM", HELP_SOURCE_ENV},
        {HELP_SOURCE_CHOOSE, "_set_new_handler", HELP_SOURCE_ENV},
        {HELP_SOURCE_CHOOSE, "while", HELP_SOURCE_ENV},
        {HELP_SOURCE_CHOOSE, "#INCLUDE", HELP_SOURCE_SDK}, // compared case-sensitively
        {HELP_SOURCE_CHOOSE, "Sizeof", HELP_SOURCE_SDK},
        {HELP_SOURCE_CHOOSE, "define", HELP_SOURCE_SDK}, // the "#" is part of the keyword
        {HELP_SOURCE_CHOOSE, "CreateWindow", HELP_SOURCE_SDK},
        {HELP_SOURCE_CHOOSE, "", HELP_SOURCE_SDK},
        {HELP_SOURCE_SDK, "sizeof", HELP_SOURCE_SDK}, // Shift+F1 forces its source
        {HELP_SOURCE_ENV, "CreateWindow", HELP_SOURCE_ENV},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ChooseHelpSource(r.nSource, r.pszWord), r.nExpected) << r.pszWord;
}

TEST(HelpLookup, WordAtTheCaret) {
    const std::string longWord(70, 'w');
    struct Row {
        std::string line;
        int nCaret;
        std::string expected;
    } rows[] = {
        {"x = sizeof(int);", 6, "sizeof"},
        {"x = sizeof(int);", 4, "sizeof"}, // on its first letter
        {"x = sizeof(int);", 10, "("},     // off a word: that one character
        {"x = sizeof(int);", 3, " "},
        {"#define X 1", 3, "#define"}, // a "#" right before the word joins it
        {"  # define", 4, "define"},   // not when a blank is between
        {"a##b_c9", 5, "#b_c9"},
        {"f(x)", 4, ""},                             // the line's end
        {"ab\r\n", 2, ""},                           // a line end gives nothing
        {longWord + " x", 69, std::string(63, 'w')}, // cut to 63 characters
        {"#" + longWord, 2, "#" + std::string(62, 'w')},
    };
    for (const Row& r : rows)
        EXPECT_EQ(HelpWordAt(r.line, r.nCaret), r.expected) << r.line << " @" << r.nCaret;
}

TEST(HelpLookup, HelpValueToFileOrProgram) {
    const std::string word48(48, 'a'), word49(49, 'a');
    struct Row {
        std::string value, word;
        bool bFile;
        std::string target, params;
    } rows[] = {
        {"$win31wh.hlp", "CreateWindow", true, "win31wh.hlp", ""},
        {"qh.exe %s", "sizeof", false, "qh.exe", "sizeof"},
        {"upshot", "sizeof", false, "upshot", ""},
        {"qh.exe -x %s -y", "int", false, "qh.exe", "-x int -y"},
        {"qh.exe", "int", false, "qh.exe", ""},
        {"qh.exe %s", word48, false, "qh.exe", word48},
        {"qh.exe %s", word49, false, "qh.exe", ""},  // too long for the parameters
        {"qh.exe -k", "int", false, "qh.exe", "-k"}, // no "%s": the text as it stands
        // The profile's text is never a format: only the first "%s" takes the word.
        {"h.exe %s %s", "int", false, "h.exe", "int %s"},
        {"h.exe %d %n %s", "x", false, "h.exe", "%d %n x"},
        {"h.exe %s", "%s%n", false, "h.exe", "%s%n"},
        {"\"c:\\my tools\\h.exe\" /k %s", "int", false, "c:\\my tools\\h.exe", "/k int"},
        {"\"c:\\my tools\\h.exe\"", "int", false, "c:\\my tools\\h.exe", ""},
    };
    for (const Row& r : rows) {
        CHelpRequest req = HelpRequestFor(r.value, r.word);
        EXPECT_EQ(req.bHelpFile, r.bFile) << r.value;
        EXPECT_EQ(req.strTarget, r.target) << r.value;
        EXPECT_EQ(req.strParameters, r.params) << r.value;
    }
}

TEST(HelpLookup, IncludeLines) {
    struct Row {
        const char* pszLine;
        IncludeLine nKind;
        const char* pszName;
        bool bQuoted;
    } rows[] = {
        {"  #include \"my file.h\" // x", IncludeLine::named, "my file.h", true},
        {"\t#include\t<stdio.h>", IncludeLine::named, "stdio.h", false},
        {"!include <win.mak>", IncludeLine::named, "win.mak", false},
        {"#include<a.h>", IncludeLine::named, "a.h", false},
        {"#include \"sys\\\\stat.h\"", IncludeLine::named, "sys\\stat.h", true}, // a doubled backslash is one
        {"#include <c:\\inc\\a.h>", IncludeLine::named, "c:\\inc\\a.h", false},
        {"#include \"a>b.h\"", IncludeLine::named, "a>b.h", true},
        // An include line without a usable name is an error of its own, not a request for other help.
        {"#include a.h", IncludeLine::malformed, "", false},
        {"#include FOO", IncludeLine::malformed, "", false},
        {"#include <a.h", IncludeLine::malformed, "", false},
        {"#include <a.h\r\n>", IncludeLine::malformed, "", false},
        {"#include \"\"", IncludeLine::malformed, "", false},
        {"#include", IncludeLine::malformed, "", false},
        {"#Include <a.h>", IncludeLine::none, "", false},
        {"#INCLUDE <stdio.h>", IncludeLine::none, "", false},
        {"#define x", IncludeLine::none, "", false},
        {"x #include <a.h>", IncludeLine::none, "", false},
    };
    for (const Row& r : rows) {
        std::string name;
        bool bQuoted = !r.bQuoted;
        EXPECT_EQ(IncludedFileName(r.pszLine, name, &bQuoted), r.nKind) << r.pszLine;
        if (r.nKind != IncludeLine::named) continue;
        EXPECT_EQ(name, r.pszName) << r.pszLine;
        EXPECT_EQ(bQuoted, r.bQuoted) << r.pszLine;
    }
    for (const char* name : {"\\inc\\a.h", "c:\\a.h", "c:\\x\\a.h"})
        EXPECT_TRUE(IsAbsoluteIncludeName(name)) << name;
    for (const char* name : {"a.h", "sys\\a.h", "c:a.h", "c:x\\a.h"})
        EXPECT_FALSE(IsAbsoluteIncludeName(name)) << name;
}

TEST(HelpLookup, IncludeSearchPathAndWhereTheFileIsFound) {
    EXPECT_EQ(IncludeSearchPath({"d:\\proj", "d:\\inc;;e:\\x\\;", ""}),
              (std::vector<std::string>{"d:\\proj", "d:\\inc", "e:\\x\\"}));
    EXPECT_TRUE(IncludeSearchPath({"", ";"}).empty());

    CFakeSettingsSystem fs;
    fs.m_cwd = "c:\\other"; // the including window's directory counts, not this
    fs.m_files = {"c:\\other\\cwd.h",     "c:\\src\\local.h", "c:\\src\\both.h", "d:\\inc\\both.h",
                  "d:\\inc\\sys\\stat.h", "e:\\x\\only.h",    "c:\\abs\\a.h"};
    const std::vector<std::string> dirs{"d:\\inc", "e:\\x\\"};
    struct Row {
        const char* pszName;
        bool bQuoted;
        const char* pszFound;
    } rows[] = {
        {"both.h", true, "c:\\src\\both.h"},  // quoted: the current directory first
        {"both.h", false, "d:\\inc\\both.h"}, // in angle brackets: only the path
        {"local.h", false, ""},
        {"local.h", true, "c:\\src\\local.h"},
        {"only.h", false, "e:\\x\\only.h"}, // a directory ending in a backslash takes none more
        {"sys\\stat.h", false, "d:\\inc\\sys\\stat.h"},
        {"c:\\abs\\a.h", false, "c:\\abs\\a.h"},
        {"\\abs\\a.h", false, "c:\\abs\\a.h"}, // the root of the current drive
        {"c:\\inc\\both.h", false, ""},        // absolute and missing: the path is not searched
        {"missing.h", true, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FindIncludedFile(fs, "c:\\src", r.pszName, r.bQuoted, dirs), r.pszFound) << r.pszName;
    EXPECT_EQ(FindIncludedFile(fs, "c:\\src", "cwd.h", true, dirs), "");
    EXPECT_EQ(FindIncludedFile(fs, "", "cwd.h", true, dirs), "c:\\other\\cwd.h")
        << "an untitled window: the current one";
}

} // namespace
