// Case commands, words, path lower-casing and file references follow the code page's table in use.
#include "core/fileref.h"
#include "framework/ansi.h"
#include "search/fileset.h"
#include "text/editlogic.h"
#include "text/edittext.h"

#include <gtest/gtest.h>

namespace {

// Puts a table in use for a test and the one before back afterwards, even when an assertion fails.
class CCharClassesHolder {
public:
    explicit CCharClassesHolder(const CCharClasses& classes) : m_saved(CharClasses()) {
        SetCharClasses(classes);
    }
    ~CCharClassesHolder() { SetCharClasses(m_saved); }
    CCharClassesHolder(const CCharClassesHolder&) = delete;
    CCharClassesHolder& operator=(const CCharClassesHolder&) = delete;

private:
    CCharClasses m_saved;
};

// A Greek-like page: 0xC1-0xD9 are the capitals of 0xE1-0xF9 (so 0xD7 and 0xF7, signs in
// Windows-1252, are letters), and 0x8A, a capital in Windows-1252, is unassigned.
CCharClasses FakeCodePage() {
    CCharClasses t{};
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
        t.alnum[i] = (i >= '0' && i <= '9');
    }
    auto pair = [&t](int nUpper, int nLower) {
        t.lower[nUpper] = static_cast<unsigned char>(nLower);
        t.upper[nLower] = static_cast<unsigned char>(nUpper);
        t.alnum[nUpper] = t.alnum[nLower] = true;
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 0x20);
    for (int c = 0xC1; c <= 0xD9; ++c)
        if (c != 0xD2) pair(c, c + 0x20);
    return t;
}

TEST(CharClasses, EverythingFollowsTheTableInUse) {
    {
        CCharClassesHolder holder(FakeCodePage());
        EXPECT_EQ(ChangeCase("\xF7\xE6\x9A\x8A", 0, 4, CASE_UPPER).strText, "\xD7\xC6\x9A\x8A");
        EXPECT_EQ(ChangeCase("\xD7\xC6\x8A", 0, 3, CASE_LOWER).strText, "\xF7\xE6\x8A");
        EXPECT_EQ(ChangeCase("\xD7\xF7", 0, 2, CASE_TOGGLE).strText, "\xF7\xD7");
        EXPECT_TRUE(IsWordChar('\xD7'));
        EXPECT_FALSE(IsWordChar('\x8A'));
        EXPECT_FALSE(IsWordChar('\xDF'));
        EXPECT_EQ(MoveByWord("\xD7\xF7 x", 0, 0, WORDMOVE_END, false).nEnd, 2); // one word of two letters
        EXPECT_EQ(AnsiLower("C:\\\xD7\x8A\xC6"), "c:\\\xF7\x8A\xE6");
        COpenRequest req;
        ASSERT_EQ(ParseFileReference("\xD7\x8A.C(3)", req), 7u);
        EXPECT_EQ(req.m_strFile, "\xF7\x8A.c");
        EXPECT_TRUE(MatchDosWildcard("\xD7*.c", "\xF7x.C"));
        EXPECT_FALSE(MatchDosWildcard("\x8A*.c", "\x9Ax.c"));
    }
    // The default is back: Windows-1252.
    EXPECT_EQ(CharClasses().upper, Windows1252CharClasses().upper);
    EXPECT_EQ(CharClasses().lower, Windows1252CharClasses().lower);
    EXPECT_EQ(CharClasses().alnum, Windows1252CharClasses().alnum);
    EXPECT_EQ(ChangeCase("\xF7\xE6\x9A\x8A", 0, 4, CASE_UPPER).strText, "\xF7\xC6\x8A\x8A");
    EXPECT_FALSE(IsWordChar('\xD7'));
    EXPECT_TRUE(IsWordChar('\x8A'));
    EXPECT_TRUE(IsWordChar('\xDF'));
    EXPECT_EQ(MoveByWord("\xD7\xF7 x", 0, 0, WORDMOVE_END, false).nEnd, 1);
    EXPECT_EQ(AnsiLower("C:\\\xD7\x8A\xC6"), "c:\\\xD7\x9A\xE6");
    EXPECT_TRUE(MatchDosWildcard("\x8A*.c", "\x9Ax.c"));
}

} // namespace
