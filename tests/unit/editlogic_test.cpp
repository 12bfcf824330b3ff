// The editing rules that need no window: indentation on Enter, Home and words, shifting lines.
#include "text/editlogic.h"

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

} // namespace
