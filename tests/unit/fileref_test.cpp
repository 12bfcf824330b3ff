// File references: the names and positions of the command line, DDE and dropped files, and the
// references in the lines of a results window (the program's own syntax and today's compilers').
#include "core/fileref.h"
#include "framework/ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(FileReference, Table) {
    struct Case {
        const char* text;
        std::size_t used; // 0: no reference
        const char* file;
        std::int64_t line;
        int column;
        bool address;
    } cases[] = {
        {"name(12)", 8, "name", 12, 0, false},
        {"name (12 : 5)", 13, "name", 12, 5, false},
        {"name(0x01f4)", 12, "name", 500, 0, true},
        {"Main.C(120): error C2065", 11, "main.c", 120, 0, false},
        {"  x.c( 7,3) trailing", 11, "x.c", 7, 3, false},
        {"x.c(0)", 0, "", 0, 0, false},
        {"x.c()", 0, "", 0, 0, false},
        {"(12)", 0, "", 0, 0, false},
        {"x.c(12", 0, "", 0, 0, false},
        {"x.c 12)", 0, "", 0, 0, false},
        // Lines and columns must fit the 32-bit positions, addresses 64 bits; a number that does not
        // names no position.
        {"x(2147483647,2147483647)", 24, "x", 2147483647, 2147483647, false},
        {"x(0x7fffffff)", 13, "x", 2147483647, 0, true},
        {"big.bin(0x80000000): past 2 GiB", 19, "big.bin", 0x80000000LL, 0, true},
        {"big.bin(0x123456789a)", 21, "big.bin", 0x123456789aLL, 0, true},
        {"x(0x7fffffffffffffff)", 21, "x", INT64_MAX, 0, true},
        {"x(0x8000000000000000)", 0, "", 0, 0, false},
        {"x(000000000000000000000000012)", 30, "x", 12, 0, false},
        {"x(2147483648)", 0, "", 0, 0, false},
        {"main.c(4294967297)", 0, "", 0, 0, false},
        {"x(18446744073709551617)", 0, "", 0, 0, false},
        {"a(0x123456789abcdef01)", 0, "", 0, 0, false},
        {"x(1,2147483648)", 0, "", 0, 0, false},
        {"x(7:18446744073709551623)", 0, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        COpenRequest req;
        EXPECT_EQ(ParseFileReference(c.text, req), c.used) << c.text;
        if (!c.used) continue;
        EXPECT_EQ(req.m_strFile, c.file) << c.text;
        EXPECT_EQ(req.m_lLine, c.line) << c.text;
        EXPECT_EQ(req.m_nColumn, c.column) << c.text;
        EXPECT_EQ(req.m_bAddress, c.address) << c.text;
    }
}

TEST(FileReference, NamesHandedOverWhole) {
    COpenRequest r = ParseFileName("prog.c(120)");
    EXPECT_EQ(r.m_strFile, "prog.c");
    EXPECT_EQ(r.m_lLine, 120);
    r = ParseFileName("c:\\My Dir\\a.c(12)"); // blanks in the path stay part of the name
    EXPECT_EQ(r.m_strFile, "c:\\my dir\\a.c");
    EXPECT_EQ(r.m_lLine, 12);
    r = ParseFileName("c:\\My Dir\\a.c");
    EXPECT_EQ(r.m_strFile, "c:\\My Dir\\a.c");
    EXPECT_EQ(r.m_lLine, 1);
    EXPECT_EQ(r.m_nColumn, 1);
    r = ParseFileName("x.c(0)");
    EXPECT_EQ(r.m_strFile, "x.c(0)");
    r = ParseFileName("X(18446744073709551617)"); // no position: the whole text is the name
    EXPECT_EQ(r.m_strFile, "X(18446744073709551617)");
    EXPECT_EQ(r.m_lLine, 1);
    EXPECT_EQ(r.m_nColumn, 1);
}

TEST(FileReference, AbsurdlyLongNames) {
    const std::string name(1 << 20, 'A');
    COpenRequest req;
    ASSERT_EQ(ParseFileReference(name + "(3,4) rest", req), name.size() + 5);
    EXPECT_EQ(req.m_strFile, std::string(name.size(), 'a'));
    EXPECT_EQ(req.m_lLine, 3);
    EXPECT_EQ(req.m_nColumn, 4);
    COpenRequest r = ParseFileName(name + " " + name + "(0x10)");
    EXPECT_EQ(r.m_strFile.size(), 2 * name.size() + 1);
    EXPECT_TRUE(r.m_bAddress);
    EXPECT_EQ(r.m_lLine, 16);
    EXPECT_EQ(ParseFileName(name).m_strFile, name);
}

TEST(DdeCommand, OnlyTheExactOpenSyntaxParses) {
    std::string name;
    EXPECT_TRUE(ParseDdeOpenCommand("[open(\"c:\\src\\a.c(12)\")]", name));
    EXPECT_EQ(name, "c:\\src\\a.c(12)");
    EXPECT_TRUE(ParseDdeOpenCommand("[open(\"b.c\" trailing ignored", name));
    EXPECT_EQ(name, "b.c");
    for (const char* bad : {"[OPEN(\"a.c\")]", "[open(\"a.c", "[open(a.c)]", "", "[open(\"\")]"})
        EXPECT_FALSE(ParseDdeOpenCommand(bad, name)) << bad;
}

TEST(LogReference, BothFamilies) {
    struct Case {
        const char* text;
        std::size_t used; // 0: no position
        const char* file;
        std::int64_t line;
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
        // names with blanks: quoted as the program writes them, a compiler's, an absolute path's
        {"\"c:\\My Dir\\x.c\"(3): hit", 18, "c:\\my dir\\x.c", 3, 0, false},
        {"\"my dir\\x.c\"(3): b.c:4: text", 15, "my dir\\x.c", 3, 0, false},
        {"\"a (1).c\"(7,2): x", 14, "a (1).c", 7, 2, false},
        {"\"big file.bin\"(0x80000000): text", 26, "big file.bin", 0x80000000LL, 0, true},
        {"inc dir/bad.h:2:11: error: unknown type", 19, "inc dir/bad.h", 2, 11, false},
        {"c:\\My Dir\\x.c:12: error", 17, "c:\\my dir\\x.c", 12, 0, false},
        {"my file.c:5: warning", 12, "my file.c", 5, 0, false},
        {"c:\\my dir\\x.c(3): hit", 16, "c:\\my dir\\x.c", 3, 0, false},
        {"C:\\Program Files\\VC\\x.h(12) : error C2065", 27, "c:\\program files\\vc\\x.h", 12, 0, false},
        {"\\\\srv\\my share\\y.c(4): z", 21, "\\\\srv\\my share\\y.c", 4, 0, false},
        // gcc's include chain
        {"In file included from x.c:3:", 28, "x.c", 3, 0, false},
        {"In file included from inc dir/a.h:12,", 37, "inc dir/a.h", 12, 0, false},
        {"                 from y.h:4,", 28, "y.h", 4, 0, false},
        {"                 from src/z.c:9:", 32, "src/z.c", 9, 0, false},
        // no position
        {"x.c:0: zero", 0, "", 0, 0, false},
        {"x.c: 12", 0, "", 0, 0, false},
        {"c:\\src\\x.c: 5", 0, "", 0, 0, false},
        {"at 10:30: the build started", 0, "", 0, 0, false},
        {"x.c:3, not a chain", 0, "", 0, 0, false},
        {"from y.h:4, not indented", 0, "", 0, 0, false},
        {"\"unclosed(3): x", 0, "", 0, 0, false},
        {"\"x.c\" says (0)", 0, "", 0, 0, false},
        {"Error accessing 'x.c': denied", 0, "", 0, 0, false},
        {":12: nameless", 0, "", 0, 0, false},
        {"x.c:99999999999: too large", 0, "", 0, 0, false},
        {"no reference here", 0, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        COpenRequest req;
        EXPECT_EQ(ParseLogReference(c.text, req), c.used) << c.text;
        if (!c.used) continue;
        EXPECT_EQ(req.m_strFile, c.file) << c.text;
        EXPECT_EQ(req.m_lLine, c.line) << c.text;
        EXPECT_EQ(req.m_nColumn, c.column) << c.text;
        EXPECT_EQ(req.m_bAddress, c.address) << c.text;
    }
}

// A relative name is made whole only by its quotes; a line that quotes nothing still reads as
// ever: a rooted path whose "(" follows a further colon falls back to the word before "(".
TEST(LogReference, OnlyTheLastWordWithoutQuotesOrRoot) {
    COpenRequest req;
    ASSERT_EQ(ParseLogReference("my dir\\x.c(3): hit", req), 13u);
    EXPECT_EQ(req.m_strFile, "dir\\x.c");
    ASSERT_EQ(ParseLogReference("c:\\x.c: see y.c(4)", req), 18u);
    EXPECT_EQ(req.m_strFile, "y.c");
}

// What the results windows write, they read back whole, whatever the name holds.
TEST(LogReference, QuotedNamesComeBackWhole) {
    for (const char* name : {"x.c", "my file.c", "c:\\My Dir\\a b.c", "a(1).c", "tab\there.c", "sub\\(x) y.h"}) {
        const std::string line = QuoteReferenceName(name) + "(42): text (1)";
        COpenRequest req;
        ASSERT_GT(ParseLogReference(line, req), 0u) << line;
        EXPECT_EQ(req.m_strFile, AnsiLower(name)) << line;
        EXPECT_EQ(req.m_lLine, 42) << line;
    }
    // A name without blank or parenthesis is written as ever.
    EXPECT_EQ(QuoteReferenceName("c:\\src\\x.c"), "c:\\src\\x.c");
}

TEST(LogReference, ANameTooLongForAnOpenRequestNamesNoPosition) {
    COpenRequest req;
    const std::string name(FILEREF_NAME_LIMIT, 'n');
    EXPECT_GT(ParseLogReference(name + "(3): x", req), 0u);
    EXPECT_EQ(req.m_strFile, name);
    req = {};
    EXPECT_EQ(ParseLogReference(name + "n(3): x", req), 0u);
    EXPECT_EQ(ParseLogReference(name + "n:3: x", req), 0u);
    EXPECT_EQ(req.m_strFile, ""); // untouched
}

} // namespace
