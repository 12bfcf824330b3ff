// UTF-8 recognition, stepping over characters, columns with tabs, conversion and case folding.
#include "text/utf8text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Utf8Text, DetectsTheEncodingOfAFile) {
    struct Case {
        std::string_view bytes;
        bool bMore;
        TextEncoding expected;
    } cases[] = {
        {"\xEF\xBB\xBFplain", false, ENCODING_UTF8_BOM},
        {"\xEF\xBB\xBF\xE9", false, ENCODING_UTF8_BOM},        // the mark decides, even before a bad byte
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", false, ENCODING_UTF8},
        {"caf\xE9", false, ENCODING_ANSI},                       // Latin-1 e acute
        {"\xC3\xA9 and \xE9", false, ENCODING_ANSI},             // one bad byte is enough
        {"\xC0\xAF", false, ENCODING_ANSI},                      // overlong "/"
        {"\xE0\x80\xAF", false, ENCODING_ANSI},                  // overlong in three bytes
        {"\xF0\x80\x80\xAF", false, ENCODING_ANSI},              // overlong in four bytes
        {"\xED\xA0\x80", false, ENCODING_ANSI},                  // a surrogate
        {"\xF4\x90\x80\x80", false, ENCODING_ANSI},              // past U+10FFFF
        {"\xF5\x80\x80\x80", false, ENCODING_ANSI},
        {"\x80 stray", false, ENCODING_ANSI},
        {"ok \xE4\xB8", false, ENCODING_ANSI},                   // cut at the end of the file
        {"ok \xE4\xB8", true, ENCODING_UTF8},                    // cut at the end of what was read
        {"ok \xE4\x41", true, ENCODING_ANSI},                    // broken, not cut
        {"ok \xC3\xA9\xE4\xB8", true, ENCODING_UTF8},
    };
    // Bytes outside ASCII decide whatever the setting for pure ASCII says.
    for (const Case& c : cases)
        for (TextEncoding ascii : {ENCODING_ANSI, ENCODING_UTF8})
            EXPECT_EQ(DetectEncoding(c.bytes, ascii, c.bMore), c.expected) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(DetectEncoding("", ENCODING_UTF8), ENCODING_UTF8);
    EXPECT_EQ(DetectEncoding("plain\r\n", ENCODING_ANSI), ENCODING_ANSI);
    EXPECT_EQ(DetectEncoding("plain\r\n", ENCODING_UTF8), ENCODING_UTF8);
}

TEST(Utf8Text, StepsOverWholeCharacters) {
    // a, e acute (2), CJK (3), emoji (4), a stray continuation, a cut lead, z
    std::string_view s = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\x80\xE4\xB8z";
    std::vector<std::size_t> stops{0, 1, 3, 6, 10, 11, 12, 13, 14};
    std::vector<std::size_t> forward{0}, backward{s.size()};
    for (std::size_t p = 0; p < s.size();) forward.push_back(p = Utf8Next(s, p));
    for (std::size_t p = s.size(); p > 0;) backward.insert(backward.begin(), p = Utf8Prev(s, p));
    EXPECT_EQ(forward, stops);
    EXPECT_EQ(backward, stops);
    EXPECT_EQ(Utf8Next(s, s.size()), s.size());
    EXPECT_EQ(Utf8Prev(s, 0), 0u);

    struct Inside {
        std::size_t pos, start;
    } inside[] = {{2, 1}, {4, 3}, {5, 3}, {7, 6}, {9, 6}, {10, 10}, {12, 12}, {13, 13}};
    for (const Inside& c : inside) EXPECT_EQ(Utf8CharStart(s, c.pos), c.start) << c.pos;

    EXPECT_EQ(Utf8CharAt(s, 1), U'\u00E9');
    EXPECT_EQ(Utf8CharAt(s, 3), U'\u4E2D');
    EXPECT_EQ(Utf8CharAt(s, 6), U'\U0001F600');
    EXPECT_EQ(Utf8CharAt(s, 10), REPLACEMENT_CHAR);
    EXPECT_EQ(Utf8CharAt(s, 11), REPLACEMENT_CHAR);
}

TEST(Utf8Text, CountsColumnsInCharactersWithTabs) {
    std::string_view line = "\xC3\xA9\t\xE4\xB8\xAD\xE4\xB8\xAD\tx"; // e, tab, two CJK, tab, x
    struct Case {
        std::size_t pos;
        int utf8, ansi;
    } cases[] = {{0, 0, 0}, {2, 1, 2}, {3, 4, 4}, {6, 5, 7}, {9, 6, 10}, {10, 8, 12}, {11, 9, 13}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnOfPos(line, c.pos, 4, true), c.utf8) << c.pos;
        EXPECT_EQ(ColumnOfPos(line, c.pos, 4, false), c.ansi) << c.pos;
        EXPECT_EQ(PosOfColumn(line, c.utf8, 4, true), c.pos) << c.pos;
    }
    EXPECT_EQ(PosOfColumn(line, 3, 4, true), 3u);  // inside the first tab: just past it
    EXPECT_EQ(PosOfColumn(line, 99, 4, true), line.size());
}

TEST(Utf8Text, ConvertsToAndFromUtf16) {
    std::string_view good = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    std::u16string wide = Utf16FromUtf8(good);
    EXPECT_EQ(wide, u"a\u00E9\u4E2D\U0001F600");
    EXPECT_EQ(Utf8FromUtf16(wide), good);
    // Each ill-formed byte is one mark, so a line keeps its shape on screen.
    EXPECT_EQ(Utf16FromUtf8("x\xE9\xC0\xAFy"), u"x\uFFFD\uFFFD\uFFFDy");
    EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Utf8Text, FoldsCaseOfLatinLetters) {
    struct Case {
        char32_t c, folded;
    } cases[] = {
        {U'A', U'a'},          {U'z', U'z'},          {U'\u00C9', U'\u00E9'}, {U'\u00D7', U'\u00D7'},
        {U'\u00DE', U'\u00FE'}, {U'\u00DF', U'\u00DF'}, {U'\u0100', U'\u0101'}, {U'\u0101', U'\u0101'},
        {U'\u0139', U'\u013A'}, {U'\u0141', U'\u0142'}, {U'\u0152', U'\u0153'}, {U'\u0160', U'\u0161'},
        {U'\u0178', U'\u00FF'}, {U'\u017D', U'\u017E'}, {U'\u0138', U'\u0138'}, {U'\u0394', U'\u03B4'},
        {U'\u0416', U'\u0436'}, {U'\u4E2D', U'\u4E2D'},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldCase(c.c), c.folded) << static_cast<unsigned>(c.c);
    EXPECT_EQ(Utf8Fold("\xC3\x89T\xC3\x89 \xC5\x81\xC3\x93" "D\xC5\xB9 \xE9"), "\xC3\xA9t\xC3\xA9 \xC5\x82\xC3\xB3" "d\xC5\xBA \xE9");
}

TEST(Utf8Text, ConvertsCodePageText) {
    // The table in use is Windows-1252 natively: its 0x80-0x9F are not Latin-1.
    EXPECT_EQ(Utf8FromAnsi("caf\xE9 \x80\x9F"), "caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8");
    bool bLost = false;
    EXPECT_EQ(AnsiFromUtf8("caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8", &bLost), "caf\xE9 \x80\x9F");
    EXPECT_FALSE(bLost);
    EXPECT_EQ(AnsiFromUtf8("\xEF\xBB\xBFx", &bLost), "x");
    EXPECT_FALSE(bLost);
    EXPECT_EQ(AnsiFromUtf8("\xCF\x89=\xE4\xB8\xAD", &bLost), "?=?");
    EXPECT_TRUE(bLost);
}

TEST(Utf8Text, TakesACodePagePositionBackIntoTheUtf8Text) {
    // "é" is one byte in the code page and two in UTF-8; the mark is none there; an ill-formed byte one.
    const std::string text = "a\xC3\xA9\xEF\xBB\xBF\xE4\xB8\xAD\xC0z";
    struct Case {
        std::size_t nAnsi, nUtf8;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 9}, {4, 10}, {5, 11}, {9, 11}};
    for (const Case& c : cases) EXPECT_EQ(Utf8PosOfAnsiPos(text, c.nAnsi), c.nUtf8) << c.nAnsi;
}

TEST(Utf8Text, FoldsAPatternButNotItsEscapes) {
    struct Case {
        const char* pattern;
        const char* folded;
    } cases[] = {
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"\\W[A-Z]\\<\xC3\x89", "\\W[a-z]\\<\xC3\xA9"},
        {"\\\xC3\x89x", "\\\xC3\x89x"}, // an escaped character is taken as it is, whole
        {"end\\", "end\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FoldPattern(c.pattern), c.folded) << c.pattern;
    // Folding never changes a length, so matches in a folded text are matches in the text.
    std::string all;
    for (char32_t c = 0x80; c < 0x800; ++c) AppendUtf8(all, c);
    EXPECT_EQ(Utf8Fold(all).size(), all.size());
}

} // namespace
