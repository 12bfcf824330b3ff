// References in the lines of a results window: the program's own syntax and today's compilers'.
#include "core/fileref.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a results-window line with how many leading characters the reference takes and
// what it names. For example "main.c:12:" is 10 characters, and "prog.exe(0x1F4)" takes 15 with
// 0x1F4 read as address 500. Names in the colon syntax come back in lower case, as "Makefile"
// becomes "makefile".
TEST(LogReference, BothFamilies) {
    struct Case {
        const char* text;
        // A column given without the colon after it is not taken, so "x.c:12:5 no colon" uses only
        // the 7 characters of "x.c:12:".
        std::size_t used; // 0: no position
        const char* file;
        long line;
        int column;
        bool address;
    } cases[] = {
        // gcc and clang
        {"main.c:12: error: 'x' undeclared", 10, "main.c", 12, 0, false},
        {"src/Util.c:120:5: warning: unused variable", 17, "src/util.c", 120, 5, false},
        {"c:\\src\\x.c:12:5: error: expected ';'", 16, "c:\\src\\x.c", 12, 5, false},
        {"C:/src/x.c:7: note", 13, "c:/src/x.c", 7, 0, false},
        {"Makefile:3: *** missing separator.  Stop.", 11, "makefile", 3, 0, false},
        {"x.c:12:5 no colon after the column", 7, "x.c", 12, 0, false},
        // its parentheses belong to the message, not to the reference
        {"x.c:4:2: note: in expansion of macro 'F(3)'", 8, "x.c", 4, 2, false},
        // MSVC, and the program's own syntax
        {"c:\\src\\x.c(12,5): error C2065: 'y': undeclared", 16, "c:\\src\\x.c", 12, 5, false},
        {"util.c(120): x", 11, "util.c", 120, 0, false},
        {"prog.exe(0x1F4): text", 15, "prog.exe", 500, 0, true},
        {"sub\\a.c(3): b.c:4: text", 10, "sub\\a.c", 3, 0, false},
        // no position
        {"x.c:0: zero", 0, "", 0, 0, false},
        {"x.c: 12", 0, "", 0, 0, false},
        {"c:\\src\\x.c: 5", 0, "", 0, 0, false},
        {"In file included from x.c:3:", 0, "", 0, 0, false},
        {"Error accessing 'x.c': denied", 0, "", 0, 0, false},
        {":12: nameless", 0, "", 0, 0, false},
        {"x.c:99999999999: too large", 0, "", 0, 0, false},
        {"no reference here", 0, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        COpenRequest req;
        EXPECT_EQ(ParseLogReference(c.text, req), c.used) << c.text;
        // A line without a position leaves nothing to compare, so the request fields are checked
        // only where characters were used.
        if (!c.used) continue;
        EXPECT_EQ(req.m_strFile, c.file) << c.text;
        EXPECT_EQ(req.m_lLine, c.line) << c.text;
        EXPECT_EQ(req.m_nColumn, c.column) << c.text;
        EXPECT_EQ(req.m_bAddress, c.address) << c.text;
    }
}

// A name of exactly FILEREF_NAME_LIMIT characters still parses, while one character more is
// refused in both the parenthesis and the colon syntax.
TEST(LogReference, ANameTooLongForAnOpenRequestNamesNoPosition) {
    COpenRequest req;
    const std::string name(FILEREF_NAME_LIMIT, 'n');
    EXPECT_GT(ParseLogReference(name + "(3): x", req), 0u);
    EXPECT_EQ(req.m_strFile, name);
    // Clearing the request first lets the last check show that both refused parses left the file
    // name unwritten.
    req = {};
    EXPECT_EQ(ParseLogReference(name + "n(3): x", req), 0u);
    EXPECT_EQ(ParseLogReference(name + "n:3: x", req), 0u);
    EXPECT_EQ(req.m_strFile, ""); // untouched
}

} // namespace
