// Editing rules and text file handling that need no window.
#include "text/editlogic.h"
#include "text/textfile.h"

#include <gtest/gtest.h>

namespace {

TEST(EditRules, EnterIndentation) {
    struct Case {
        const char* line;
        std::size_t caret;
        bool block;
        int expected;
    } cases[] = {
        {"\tif (x) {", 9, true, 12},   // tab 8 + shift 4
        {"\tif (x) {", 9, false, 8},
        {"    call(", 9, true, 8},
        {"  case 1:   ", 12, true, 6}, // blanks before the caret are skipped backwards
        {"x =    y", 3, true, 0},
        {"  \t x", 5, false, 9},       // 2 spaces, tab to 8, 1 space
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnterIndent(c.line, c.caret, c.block, 8, 4), c.expected) << c.line;
    EXPECT_EQ(BuildIndent(12, 8), "\t    ");
    EXPECT_EQ(BuildIndent(0, 8), "");
    EXPECT_EQ(BlanksAfter("x =    y", 3), 4u);
}

TEST(EditRules, HomeAndWords) {
    EXPECT_EQ(HomeTarget("    text", 7), 4u);
    EXPECT_EQ(HomeTarget("    text", 4), 0u);
    EXPECT_EQ(HomeTarget("    text", 0), 4u);
    EXPECT_EQ(HomeTarget("", 0), 0u);

    std::string_view t = "my_var2+1\r\n";
    EXPECT_EQ(WordStart(t, 4), 0u);
    EXPECT_EQ(WordEnd(t, 0), 7u);
    EXPECT_EQ(WordStart(t, 7), 7u); // "+" is no word character
    EXPECT_EQ(WordEnd(t, 7), 8u);   // so the one character is selected
    EXPECT_EQ(WordEnd(t, 9), 9u);   // a CR selects nothing
    EXPECT_TRUE(IsWordChar('\xE9'));
    EXPECT_FALSE(IsWordChar('\xD7'));
}

TEST(EditRules, LineShift) {
    CShiftResult r = ShiftLines("      x", 4, 8); // 6 spaces + 4 = 10 columns
    EXPECT_EQ(r.strText, "\t  x");
    EXPECT_EQ(r.nFirstDelta, -3);
    r = ShiftLines("\t  x", -4, 8);
    EXPECT_EQ(r.strText, "      x");
    r = ShiftLines("a\r\n  b\r\n\r\nc", -4, 8); // unindented lines stay, others stop at 0
    EXPECT_EQ(r.strText, "a\r\nb\r\n\r\nc");
    EXPECT_EQ(r.nTotalDelta, -2);
    EXPECT_TRUE(r.bChanged);
    r = ShiftLines("a\r\n\r\nb", 4, 8); // empty lines are indented too when shifting right
    EXPECT_EQ(r.strText, "    a\r\n    \r\n    b");
    EXPECT_EQ(r.nTotalDelta, 12);
    EXPECT_FALSE(ShiftLines("x", -4, 8).bChanged);
}

TEST(TextFile, LineEndScan) {
    struct Case {
        const char* data;
        bool valid;
        LineEndFormat format;
    } cases[] = {
        {"a\r\nb\r\n", true, LINEEND_DOS},
        {"a\nb\n", true, LINEEND_UNIX},
        {"a\rb\r", true, LINEEND_MAC},
        {"a\nb\r\n", false, LINEEND_DOS},    // mixed
        {"a\rb\n", false, LINEEND_DOS},      // mixed
        {"one line", false, LINEEND_DOS},    // no line end at all
        {"a\r\nb\nc\n", true, LINEEND_DOS},  // the scan stops at the first CR LF
        {"", false, LINEEND_DOS},
    };
    for (const Case& c : cases) {
        CLineEndScan s = ScanLineEnds(c.data);
        EXPECT_EQ(s.bValid, c.valid) << c.data;
        if (c.valid) {
            EXPECT_EQ(s.format, c.format) << c.data;
        }
    }
    CLineEndScan unix = ScanLineEnds("a\nb\nc\n");
    EXPECT_EQ(unix.nLoneEnds, 3u);
    EXPECT_EQ(ConvertedLength(6, unix), 9u);
}

TEST(TextFile, ConversionRoundTrips) {
    for (auto [data, format] : {std::pair{"a\nb\n\nc", LINEEND_UNIX}, std::pair{"a\rb\r", LINEEND_MAC},
                                std::pair{"a\r\nb", LINEEND_DOS}}) {
        std::string text = ToControlText(data, format);
        EXPECT_EQ(ScanLineEnds(text).format, LINEEND_DOS) << data;
        EXPECT_EQ(FromControlText(text, format), data);
    }
    EXPECT_EQ(FromControlText("a\r\nb\r\n", LINEEND_MAC), "a\rb\r"); // Save As with another format
}

TEST(TextFile, ControlCharactersAndNul) {
    std::string shortFile = "0123456789abc\x1a";
    EXPECT_EQ(FindControlChar(shortFile), -1); // Ctrl+Z as the last byte of a short file
    std::string at10 = "0123456789\x1a" "abc";
    EXPECT_EQ(FindControlChar(at10), 10);
    std::string longFile(300, 'x');
    longFile[280] = '\x01'; // beyond the bytes checked
    EXPECT_EQ(FindControlChar(longFile), -1);
    EXPECT_EQ(FindControlChar("\t\r\n\v\f"), -1);
    longFile[280] = '\0';
    EXPECT_TRUE(HasNulByte(longFile));
}

TEST(TextFile, BackupNames) {
    EXPECT_EQ(BackupName("c:\\src\\readme"), "c:\\src\\readme.BAK");
    EXPECT_EQ(BackupName("c:\\src\\x.c"), "c:\\src\\x.BAK");
    EXPECT_EQ(BackupName("c:\\my.dir\\make"), "c:\\my.dir\\make.BAK");
}

} // namespace

#include "ui/center.h"

namespace {

TEST(Dialogs, CenterOffsets) {
    CDialogOffset o = CenterOffset(600, 400, 300, 100);
    EXPECT_EQ(o.x, 152); // (150 + 4) rounded down to a multiple of 8
    EXPECT_EQ(o.y, 150);
    o = CenterOffset(200, 100, 300, 150); // larger than the parent
    EXPECT_EQ(o.x, 6);
    EXPECT_EQ(o.y, 18);
}

} // namespace
