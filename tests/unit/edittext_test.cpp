// The editing commands' text algorithms: case, transpose, join, word movement, braces.
#include "text/edittext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text after the change has been applied the way the window applies it.
std::string Apply(std::string_view text, const CTextChange& c) {
    std::string r(text);
    r.replace(static_cast<std::size_t>(c.nStart), static_cast<std::size_t>(c.nEnd - c.nStart), c.strText);
    return r;
}

TEST(EditText, CaseChange) {
    struct Case {
        const char* text;
        long s, e;
        CaseChange kind;
        const char* expected;
        long selStart, selEnd;
    } cases[] = {
        {"aBc", 0, 3, CASE_TOGGLE, "AbC", 0, 3},
        {"hELLO wORLD", 0, 11, CASE_CAPITALIZE, "Hello world", 0, 11}, // the first character only
        {"x = hELLO;", 4, 9, CASE_UPPER, "x = HELLO;", 4, 9},
        {"ABC def", 1, 6, CASE_LOWER, "Abc def", 1, 6},
        {"ab xy", 3, 3, CASE_CAPITALIZE, "ab Xy", 4, 4},  // empty: the character after the caret
        {"ab xy", 3, 1, CASE_UPPER, "aB xy", 1, 3},       // a reversed selection is taken in order
        {"ab\r\ncd", 2, 2, CASE_UPPER, "ab\r\ncd", 4, 4}, // a line break is passed over whole
        {"ab", 2, 2, CASE_UPPER, "ab", 2, 2},             // nothing after the caret
        {"1+_", 0, 3, CASE_TOGGLE, "1+_", 0, 3},
    };
    for (const Case& c : cases) {
        CTextChange r = ChangeCase(c.text, c.s, c.e, c.kind);
        EXPECT_FALSE(r.bAlert) << c.text;
        EXPECT_EQ(Apply(c.text, r), c.expected) << c.text;
        EXPECT_EQ(r.nSelStart, c.selStart) << c.text;
        EXPECT_EQ(r.nSelEnd, c.selEnd) << c.text;
    }
    CTextChange none = ChangeCase("ab", 2, 2, CASE_UPPER); // at the end of the text: nothing to replace
    EXPECT_EQ(none.nStart, none.nEnd);
    EXPECT_TRUE(none.strText.empty());
}

TEST(EditText, CaseChangeOfAccentedLetters) {
    // é É, ÿ Ÿ, š Š, œ Œ; ß, µ and ÷ × have no partner in the code page.
    std::string lower = "\xE9\xFF\x9A\x9C\xDF\xB5\xF7";
    std::string upper = "\xC9\x9F\x8A\x8C\xDF\xB5\xF7";
    EXPECT_EQ(ChangeCase(lower, 0, 7, CASE_UPPER).strText, upper);
    EXPECT_EQ(ChangeCase(upper, 0, 7, CASE_LOWER).strText, lower);
    EXPECT_EQ(ChangeCase("\xD7", 0, 1, CASE_LOWER).strText, "\xD7");
    EXPECT_EQ(ChangeCase("\xE9t\xC9", 0, 3, CASE_TOGGLE).strText, "\xC9T\xE9");
    EXPECT_EQ(ChangeCase("\xE9T\xC9", 0, 3, CASE_CAPITALIZE).strText, "\xC9t\xE9");
}

TEST(EditText, TransposeCharactersTwiceRestores) {
    std::string text = "ab\r\n";
    CTextChange r = Transpose(text, 1, 1);
    ASSERT_FALSE(r.bAlert);
    std::string once = Apply(text, r);
    EXPECT_EQ(once, "ba\r\n");
    EXPECT_EQ(r.nSelStart, 1);
    EXPECT_EQ(r.nSelEnd, 1);
    EXPECT_EQ(Apply(once, Transpose(once, 1, 1)), text);
}

TEST(EditText, TransposeLines) {
    struct Case {
        const char* text;
        long caret;
        const char* expected;
        long newCaret;
    } cases[] = {
        {"one\r\ntwo\r\nthree", 5, "two\r\none\r\nthree", 5},   // start of a line: it moves up
        {"one\r\ntwo\r\nthree", 3, "two\r\none\r\nthree", 5},   // end of a line: the next moves up
        {"one\r\ntwo\r\nthree", 10, "one\r\nthree\r\ntwo", 12}, // the last line gains a break, "two" loses it
        {"one\r\ntwo\r\nthree", 8, "one\r\nthree\r\ntwo", 12},
        {"\r\nb\r\n", 0, "b\r\n\r\n", 3},   // on an empty line: the line below moves up
        {"a\r\n\r\nc", 1, "\r\na\r\nc", 2}, // an empty line moves up too
    };
    for (const Case& c : cases) {
        CTextChange r = Transpose(c.text, c.caret, c.caret);
        ASSERT_FALSE(r.bAlert) << c.text << " at " << c.caret;
        EXPECT_EQ(Apply(c.text, r), c.expected) << c.text << " at " << c.caret;
        EXPECT_EQ(r.nSelStart, c.newCaret) << c.text << " at " << c.caret;
        EXPECT_EQ(r.nSelEnd, c.newCaret);
    }
    // Moving a line up from where the caret ends puts it back.
    std::string text = "one\r\ntwo\r\nthree";
    std::string once = Apply(text, Transpose(text, 5, 5));
    EXPECT_EQ(Apply(once, Transpose(once, 5, 5)), text);
}

TEST(EditText, TransposeRefusals) {
    struct Case {
        const char* text;
        long s, e;
    } cases[] = {
        {"ab", 0, 1},       // a selection
        {"ab", 0, 0},       // the start of the text
        {"ab", 2, 2},       // the end of the text
        {"ab\r\n", 2, 2},   // the line below is only the end of the text
        {"ab\r\n", 4, 4},   // the empty end of the text is no line to move
        {"ab\r\ncd", 3, 3}, // inside a line break
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Transpose(c.text, c.s, c.e).bAlert) << c.text << " " << c.s;
}

TEST(EditText, JoinLines) {
    struct Case {
        const char* text;
        long s, e;
        const char* expected;
        long caret;
    } cases[] = {
        {"a  \r\n   b", 0, 0, "a b", 2},
        {"a\t\r\n\tb\r\nc", 1, 1, "a b\r\nc", 2},                            // the caret's line and the next
        {"x\r\n  a \r\n b  \r\n\r\n c\r\nd", 4, 18, "x\r\n  a b c\r\nd", 7}, // selected lines
        {"a\r\n   \r\n\r\nb", 0, 10, "a b", 2},                              // blank lines leave one space
        {"a\r\nb\r\nc", 0, 3, "a b\r\nc", 2}, // ending at a line start takes it
        {"  \r\n  b  ", 0, 0, " b  ", 1},     // outer blanks stay
        {"a\r\n", 0, 0, "a ", 2},             // the empty last line is a line
    };
    for (const Case& c : cases) {
        CTextChange r = JoinLines(c.text, c.s, c.e);
        ASSERT_FALSE(r.bAlert) << c.text;
        EXPECT_EQ(Apply(c.text, r), c.expected) << c.text;
        EXPECT_EQ(r.nSelStart, c.caret) << c.text;
        EXPECT_EQ(r.nSelEnd, c.caret) << c.text;
    }
    EXPECT_TRUE(JoinLines("a\r\nb", 3, 4).bAlert); // the last line has no next
    EXPECT_TRUE(JoinLines("", 0, 0).bAlert);
}

TEST(EditText, WordMovement) {
    // f o o . . b a r ; CR LF .  .  b  a  z  _  2     (. a blank)
    // 0 1 2 3 4 5 6 7 8 9  10 11 12 13 14 15 16 17
    const std::string text = "foo  bar;\r\n  baz_2";
    struct Case {
        long s, e;
        WordMove move;
        long expected;
    } cases[] = {
        {5, 5, WORDMOVE_PREV_END, 3},   // from a word start
        {8, 8, WORDMOVE_PREV_END, 3},   // from a word end
        {13, 13, WORDMOVE_PREV_END, 8}, // over the line break; the ";" is no word
        {2, 2, WORDMOVE_PREV_END, 0},   // no word before the first
        {0, 0, WORDMOVE_PREV_END, 0},      {7, 7, WORDMOVE_START, 5},
        {5, 5, WORDMOVE_START, 0},         {13, 13, WORDMOVE_START, 8}, // the ";" stands alone
        {18, 18, WORDMOVE_START, 13},                                   // from the end of the text
        {0, 0, WORDMOVE_START, 0},         {0, 0, WORDMOVE_END, 3},
        {3, 3, WORDMOVE_END, 8},  // from white space, past it
        {9, 9, WORDMOVE_END, 18}, // from a line end, past the break
        {18, 18, WORDMOVE_END, 18},        {1, 1, WORDMOVE_NEXT_START, 5},
        {3, 3, WORDMOVE_NEXT_START, 5},    {8, 8, WORDMOVE_NEXT_START, 13}, // past the ";" and the line break
        {9, 9, WORDMOVE_NEXT_START, 13},   {14, 14, WORDMOVE_NEXT_START, 18},
        {18, 18, WORDMOVE_NEXT_START, 18},
    };
    for (const Case& c : cases) {
        CTextSel sel = MoveByWord(text, c.s, c.e, c.move, false);
        EXPECT_EQ(sel.nStart, c.expected) << "move " << c.move << " from " << c.s;
        EXPECT_EQ(sel.nEnd, c.expected) << "move " << c.move << " from " << c.s;
    }
}

TEST(EditText, WordMovementSelection) {
    const std::string text = "foo bar baz";
    // Backward movements start from the selection start and move it; forward ones the end.
    CTextSel sel = MoveByWord(text, 4, 6, WORDMOVE_START, true);
    EXPECT_EQ(sel.nStart, 0);
    EXPECT_EQ(sel.nEnd, 6);
    sel = MoveByWord(text, 4, 6, WORDMOVE_NEXT_START, true);
    EXPECT_EQ(sel.nStart, 4);
    EXPECT_EQ(sel.nEnd, 8);
    sel = MoveByWord(text, 4, 6, WORDMOVE_END, false);
    EXPECT_EQ(sel.nStart, 7);
    EXPECT_EQ(sel.nEnd, 7);
    sel = MoveByWord(text, 5, 6, WORDMOVE_START, false); // inside a word: its start
    EXPECT_EQ(sel.nStart, 4);
    EXPECT_EQ(sel.nEnd, 4);
}

TEST(EditText, MatchBrace) {
    //                       0         1         2
    //                       012345678901234567890
    const std::string text = "f(a[1], {b(c)}) [x] (";
    struct Case {
        long caret;
        bool selectTo;
        long s, e;
    } cases[] = {
        {1, false, 14, 15},  // on "(": forward past the nested ones
        {15, false, 1, 2},   // right after ")": back to its "("
        {14, false, 1, 2},   // on ")"
        {8, false, 13, 14},  // "{"
        {3, false, 5, 6},    // "[" skips the other kinds
        {19, false, 16, 17}, // after "]": the "]" before the caret
        {1, true, 1, 15},    // forward: from the brace to after its partner
        {15, true, 2, 14},   // backward: from after the partner up to the brace
    };
    for (const Case& c : cases) {
        CBraceMatch m = MatchBrace(text, c.caret, c.selectTo);
        ASSERT_TRUE(m.bFound) << c.caret;
        EXPECT_EQ(m.nSelStart, c.s) << c.caret;
        EXPECT_EQ(m.nSelEnd, c.e) << c.caret;
    }
    EXPECT_FALSE(MatchBrace(text, 21, false).bFound); // "(" without a partner
    EXPECT_FALSE(MatchBrace(text, 0, false).bFound);  // no brace at or before the caret
    EXPECT_FALSE(MatchBrace(")", 0, false).bFound);
    EXPECT_FALSE(MatchBrace("", 0, true).bFound);
}

TEST(EditText, GotoLineDefault) {
    const std::string text = "a\r\nb\r\nc";
    EXPECT_EQ(GotoLineDefault(text, 0), 1);
    EXPECT_EQ(GotoLineDefault(text, 3), 2);
    EXPECT_EQ(GotoLineDefault(text, 7), 3);
    EXPECT_EQ(GotoLineDefault(text, 500), 3); // the text shrank since the jump
}

} // namespace
