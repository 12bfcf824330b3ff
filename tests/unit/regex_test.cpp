// The regular expression engine: syntax, line and word rules, groups, searching both ways, limits.
#include "text/regex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <iterator>

namespace {

constexpr int32_t NA = -9; // group not checked

struct CFound {
    int nCode = REGEX_OK;
    int32_t nStart = REGEX_NO_MATCH;
    int32_t nLength = 0;
    MatchRegisters regs{};
};

// Searches forward over the whole text, as the multi-file search does with each line.
CFound Find(std::string_view pattern, std::string_view text, bool bFold = false) {
    CFound found;
    PatternBuffer buffer(40);
    buffer.m_bFoldCase = bFold;
    found.nCode = CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer);
    if (found.nCode != REGEX_OK) return found;
    const int32_t size = static_cast<int32_t>(text.size());
    found.nStart = SearchPattern(buffer, text.data(), size, 0, size, &found.regs);
    if (found.nStart >= 0) found.nLength = found.regs.end[0] - found.regs.start[0];
    return found;
}

int32_t Search(std::string_view pattern, std::string_view text, int32_t start, int32_t range,
               int nMemo = REGEX_MEMO_AUTO) {
    PatternBuffer buffer;
    buffer.m_nMemo = nMemo;
    EXPECT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer), REGEX_OK);
    return SearchPattern(buffer, text.data(), static_cast<int32_t>(text.size()), start, range, nullptr);
}

std::string Nested(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\\(";
    s += "a";
    for (int i = 0; i < n; ++i)
        s += "\\)";
    return s;
}

TEST(Regex, MatchesFollowTheSyntaxRules) {
    struct Case {
        const char* pattern;
        std::string_view text;
        bool bFold;
        int32_t nStart; // -1: no match
        int32_t nLength;
        int32_t nGroupStart; // group 1, or NA
        int32_t nGroupEnd;
    };
    const Case cases[] = {
        // Operators apply to one character; leftmost-first with the longer choice preferred.
        {"ab+", "abbb", false, 0, 4, NA, NA},
        {"ab+", "abab", false, 0, 2, NA, NA},
        {"ab*c", "ac", false, 0, 2, NA, NA},
        {"ab?c", "xabc", false, 1, 3, NA, NA},
        {"a*", "baa", false, 0, 0, NA, NA},
        {"a+*?", "xaa", false, 0, 0, NA, NA}, // a run of operators with * in it allows zero
        {"[^,]*,", "ab,c,", false, 0, 3, NA, NA},
        // Characters that are literal where no operator or anchor can stand.
        {"*a", "*a", false, 0, 2, NA, NA},
        {"*a", "a", false, -1, 0, NA, NA},
        {"a^b", "a^b", false, 0, 3, NA, NA},
        {"x$y", "x$y", false, 0, 3, NA, NA},
        {"^*", "a*\n*", false, 3, 1, NA, NA},
        {"\\(*a\\)", "*a", false, 0, 2, 0, 2},
        {"ab\\>*", "abbb", false, 0, 4, NA, NA}, // the operator takes the b; the anchor follows the loop
        {"ab\\>*", "a", false, 0, 1, NA, NA},
        {"a|b{2}", "a|b{2}", false, 0, 6, NA, NA},
        {"\\.\\*\\[\\\\", "x.*[\\", false, 1, 4, NA, NA},
        {"a\\tb", "a\tb", false, 0, 3, NA, NA},
        {"\\0", "0", false, 0, 1, NA, NA},
        {"", "abc", false, 0, 0, NA, NA},
        // Lines end with CR LF.
        {".", "\r\nx", false, 2, 1, NA, NA},
        {"[^x]", "\r\nx", false, 0, 1, NA, NA},
        {"b$", "ab\r\ncb", false, 1, 1, NA, NA},
        {"b$", "ab\ncb", false, 4, 1, NA, NA},
        {"$", "ab\r\n", false, 2, 0, NA, NA},
        {"$", "ab", false, 2, 0, NA, NA},
        {"^c", "ab\r\ncd", false, 4, 1, NA, NA},
        {"a\\(b$\\)", "ab\r\n", false, 0, 2, 1, 2},
        {"x^", "x^", false, 0, 2, NA, NA},
        // Word edges; accented letters are not word characters.
        {"\\<a", "ab", false, 0, 1, NA, NA},
        {"\\<x", "ax", false, -1, 0, NA, NA},
        {"x\\>", "ax", false, 1, 1, NA, NA},
        {"a\\>", "ab a", false, 3, 1, NA, NA},
        {"\\<b",
         "\xE9"
         "b",
         false, 1, 1, NA, NA},
        {"b\\>", "b\xE9", false, 0, 1, NA, NA},
        {"\\<word\\>", "swordfish word_ word.", false, 16, 4, NA, NA},
        // Folding covers ASCII letters only.
        {"abc", "xABC", true, 1, 3, NA, NA},
        {"abc", "aBc", true, 0, 3, NA, NA},
        {"abc", "aBc", false, -1, 0, NA, NA},
        {"\xE9", "\xC9", true, -1, 0, NA, NA},
        {"[A-z]", "^", true, -1, 0, NA, NA},
        {"[A-z]", "^", false, 0, 1, NA, NA},
        {"[A-z]", "_q", true, 1, 1, NA, NA},
        {"[^a]", "Ab", true, 1, 1, NA, NA},
        // Sets.
        {"[]a]", "]", false, 0, 1, NA, NA},
        {"[^]a]", "]ab", false, 2, 1, NA, NA},
        {"[a-]", "-", false, 0, 1, NA, NA},
        {"[-a]", "-", false, 0, 1, NA, NA},
        {"[z-ab]", "azb", false, 2, 1, NA, NA}, // a reversed range holds nothing
        {"[\\t]", "a\tb", false, 1, 1, NA, NA},
        {"[\\]]", "\\]", false, 0, 2, NA, NA}, // a backslash in a set is itself
        // Groups and back-references.
        {"\\(a\\)\\1", "aa", false, 0, 2, 0, 1},
        {"\\(a\\)\\1", "aA", true, 0, 2, 0, 1},
        {"\\1a", "1a", false, 0, 2, NA, NA},
        {"\\(a\\1\\)", "a1", false, 0, 2, 0, 2},
        {"\\(a*\\)a", "aaa", false, 0, 3, 0, 2},
        {"\\(ab\\)c", "abab abc", false, 5, 3, 5, 7},
        {"x\\(y\\)?z", "xz", false, 0, 2, -1, -1},
        // A pass through a loop body that consumes nothing ends the loop instead of spinning.
        {"\\(a*\\)*", "b", false, 0, 0, NA, NA},
        {"\\(a*\\)*b", "aab", false, 0, 3, NA, NA},
        {"\\(\\)*x", "x", false, 0, 1, 0, 0},
        {"\\(a*\\)+$", "aa", false, 0, 2, NA, NA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + std::string(c.text) + "'");
        const CFound found = Find(c.pattern, c.text, c.bFold);
        ASSERT_EQ(found.nCode, REGEX_OK);
        ASSERT_EQ(found.nStart, c.nStart);
        if (c.nStart < 0) continue;
        EXPECT_EQ(found.nLength, c.nLength);
        if (c.nGroupStart != NA) {
            EXPECT_EQ(found.regs.start[1], c.nGroupStart);
            EXPECT_EQ(found.regs.end[1], c.nGroupEnd);
        }
        for (int i = 1; i < REGEX_REGISTERS; ++i) {
            const bool bUnset = found.regs.start[i] == -1 && found.regs.end[i] == -1;
            EXPECT_TRUE(bUnset || (found.regs.start[i] >= 0 && found.regs.end[i] >= found.regs.start[i]))
                << i;
        }
    }
}

// Positions recorded on a path that backtracking abandoned never reach the registers.
TEST(Regex, GroupsReportTheirLastCompletedPass) {
    struct CSpan {
        int32_t nStart, nEnd;
    };
    constexpr CSpan NONE = {-1, -1};
    struct Case {
        const char* pattern;
        std::string_view text;
        CSpan match;
        CSpan groups[3]; // groups 1 to 3; the others must not take part
    };
    const Case cases[] = {
        // A pass that failed after its group started leaves the last completed pass in place.
        {"\\(x\\)*y", "xxy", {0, 3}, {{1, 2}, NONE, NONE}},
        {"\\(ab\\)*c", "ababc", {0, 5}, {{2, 4}, NONE, NONE}},
        {"\\(ab\\)+", "ababa", {0, 4}, {{2, 4}, NONE, NONE}},
        {"\\(x\\(ab\\)\\)*", "xabxa", {0, 3}, {{0, 3}, {1, 3}, NONE}},
        // The back-reference sees the restored group, as a replacement would.
        {"\\(x\\)*y\\1", "xxyx", {0, 4}, {{1, 2}, NONE, NONE}},
        // Nested groups: the inner one keeps its own last pass, even from an earlier pass of the outer one.
        {"\\(\\(a\\)b\\)*", "abab", {0, 4}, {{2, 4}, {2, 3}, NONE}},
        {"\\(\\(a\\)*b\\)*", "aabab", {0, 5}, {{3, 5}, {3, 4}, NONE}},
        {"\\(\\(a\\)*b\\)*", "aabb", {0, 4}, {{3, 4}, {1, 2}, NONE}},
        // A loop that gave back its only pass, and options whose body failed or was given back, take no
        // part.
        {"\\(a\\)*a", "a", {0, 1}, {NONE, NONE, NONE}},
        {"\\(a\\)*a\\(b\\)?", "aa", {0, 2}, {{0, 1}, NONE, NONE}},
        {"x\\(yq\\)?y", "xy", {0, 2}, {NONE, NONE, NONE}},
        {"\\(a\\)?\\(a\\)?a", "aa", {0, 2}, {{0, 1}, NONE, NONE}},
        {"\\(a*\\)\\(b\\)?\\(c\\)", "aac", {0, 3}, {{0, 2}, NONE, {2, 3}}},
        // Groups that matched empty; a pass that consumed nothing ends its loop and keeps its groups.
        {"\\(a*\\)b", "b", {0, 1}, {{0, 0}, NONE, NONE}},
        {"\\(a*\\)*", "b", {0, 0}, {{0, 0}, NONE, NONE}},
        {"\\(a*\\)*b", "aab", {0, 3}, {{2, 2}, NONE, NONE}},
        {"\\(\\(\\)?\\)*x", "x", {0, 1}, {{0, 0}, {0, 0}, NONE}},
        {"\\(a\\(\\)?\\)*x", "aax", {0, 3}, {{1, 2}, {2, 2}, NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + std::string(c.text) + "'");
        for (int nMemo : {REGEX_MEMO_AUTO, REGEX_MEMO_OFF, REGEX_MEMO_ALWAYS}) {
            PatternBuffer buffer;
            buffer.m_nMemo = nMemo;
            ASSERT_EQ(CompilePattern(c.pattern, static_cast<int32_t>(std::strlen(c.pattern)), buffer),
                      REGEX_OK);
            MatchRegisters regs{};
            const int32_t size = static_cast<int32_t>(c.text.size());
            ASSERT_EQ(SearchPattern(buffer, c.text.data(), size, 0, size, &regs), c.match.nStart) << nMemo;
            EXPECT_EQ(regs.end[0], c.match.nEnd) << nMemo;
            for (int i = 1; i < REGEX_REGISTERS; ++i) {
                const CSpan want = i <= 3 ? c.groups[i - 1] : NONE;
                EXPECT_EQ(regs.start[i], want.nStart) << "group " << i << " memo " << nMemo;
                EXPECT_EQ(regs.end[i], want.nEnd) << "group " << i << " memo " << nMemo;
            }
        }
    }
}

TEST(Regex, CompileErrors) {
    struct Case {
        std::string pattern;
        int nCode;
    };
    const Case cases[] = {
        {"a\\", REGEX_ERR_INVALID},
        {"[abc", REGEX_ERR_INVALID},
        {"[a-", REGEX_ERR_INVALID},
        {"[]", REGEX_ERR_INVALID},
        {"[\\", REGEX_ERR_INVALID},
        {Nested(11), REGEX_ERR_TOO_COMPLEX},
        {Nested(10), REGEX_OK},
        {"\\(a", REGEX_ERR_UNMATCHED_OPEN},
        {"\\(a\\)\\(", REGEX_ERR_UNMATCHED_OPEN},
        {"a\\)", REGEX_ERR_UNMATCHED_CLOSE},
        {std::string(20000, 'a'), REGEX_ERR_TOO_COMPLEX},
        {std::string(16000, 'a'), REGEX_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.substr(0, 40));
        PatternBuffer buffer; // no block: the compiler makes its own
        EXPECT_EQ(CompilePattern(c.pattern.data(), static_cast<int32_t>(c.pattern.size()), buffer), c.nCode);
        EXPECT_LE(buffer.m_nAllocated, REGEX_PROGRAM_LIMIT);
    }
}

TEST(Regex, ProgramGrowsAcrossEveryElementKind) {
    // Each element kind lands on the edge of the block for some prefix length; the sanitizer build
    // catches any write past it.
    const char* const tails[] = {"ab\\>\\>+", "ab+", "a[^A-Z]", "\\(a\\)+", "\\(a\\)\\1*", "ab*$"};
    for (const char* tail : tails) {
        for (int k = 0; k < 80; ++k) {
            const std::string pattern = std::string(k, 'x') + tail;
            PatternBuffer buffer;
            ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer), REGEX_OK);
            ASSERT_LE(buffer.m_nUsed, buffer.m_nAllocated);
            const std::string text = std::string(k, 'x') + "abbb";
            EXPECT_EQ(SearchPattern(buffer, text.data(), static_cast<int32_t>(text.size()), 0,
                                    static_cast<int32_t>(text.size()), nullptr),
                      0)
                << pattern;
        }
    }
}

TEST(Regex, CompileSetsAnchorFlagsAndIgnoresTextPastLength) {
    PatternBuffer buffer(40);
    ASSERT_EQ(CompilePattern("^a$", 3, buffer), REGEX_OK);
    EXPECT_TRUE(buffer.m_bUsesLineStart);
    EXPECT_TRUE(buffer.m_bUsesLineEnd);
    ASSERT_EQ(CompilePattern("a^$x", 4, buffer), REGEX_OK); // recompiling resets both
    EXPECT_FALSE(buffer.m_bUsesLineStart);
    EXPECT_FALSE(buffer.m_bUsesLineEnd);
    ASSERT_EQ(CompilePattern("ab\\", 2, buffer), REGEX_OK); // the backslash lies beyond the length
    EXPECT_EQ(SearchPattern(buffer, "xab", 3, 0, 3, nullptr), 1);
}

TEST(Regex, FirstCharMapAndCanMatchEmpty) {
    struct Case {
        const char* pattern;
        bool bFold;
        int nCanMatchEmpty;
        const char* marked; // checked when can-match-empty is not 1
        const char* unmarked;
    };
    const Case cases[] = {
        {"abc", false, 0, "a", "bA"},
        {"abc", true, 0, "A", "a"},
        {"\\<\\(x\\)", false, 0, "x", "\\"},
        {"[b-d]x", false, 0, "bcd", "ax"},
        {"[^b]", false, 0, "a\r\n\xFF", "b"},
        {".", false, 0, "a\xFF", "\r\n"},
        {"a?b", false, 0, "ab", "c"},
        {"$", false, 2, "\r", "a"},
        {"a*$", false, 2, "a\r", "b"},
        {"a*", false, 1, "", ""},
        {"a+", false, 1, "", ""}, // any jump counts
        {"\\(a\\)\\1", false, 0, "a", "b"},
        {"\\(a*\\)\\1", false, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        PatternBuffer buffer;
        buffer.m_bFoldCase = c.bFold;
        ASSERT_EQ(CompilePattern(c.pattern, static_cast<int32_t>(std::strlen(c.pattern)), buffer), REGEX_OK);
        EXPECT_FALSE(buffer.m_bMapValid);
        BuildFirstCharMap(buffer);
        EXPECT_TRUE(buffer.m_bMapValid);
        EXPECT_EQ(buffer.m_nCanMatchEmpty, c.nCanMatchEmpty);
        for (const char* m = c.marked; *m; ++m)
            EXPECT_TRUE(buffer.m_abFirstChar[static_cast<unsigned char>(*m)]) << *m;
        for (const char* m = c.unmarked; *m; ++m)
            EXPECT_FALSE(buffer.m_abFirstChar[static_cast<unsigned char>(*m)]) << *m;
    }
}

TEST(Regex, ManyOptionalEmptyGroupsBuildTheMapQuickly) {
    std::string pattern;
    for (int i = 0; i < 60; ++i)
        pattern += "\\(\\)?"; // every path through these reaches the same places
    pattern += "x";
    PatternBuffer buffer;
    ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer), REGEX_OK);
    EXPECT_EQ(SearchPattern(buffer, "abx", 3, 0, 3, nullptr), 2);
}

TEST(Regex, ForwardRangeBounds) {
    // Candidates start .. start + range - 1; when the map skips past them all, start + range is tried too.
    EXPECT_EQ(Search("b", "ab", 0, 1), 1);
    EXPECT_EQ(Search("b", "bb", 1, 0), -1);  // a zero range searches nothing
    EXPECT_EQ(Search("b+", "ab", 0, 1), -1); // no map (any jump may match empty): no extra attempt
    EXPECT_EQ(Search("b+", "ab", 0, 2), 1);
    EXPECT_EQ(Search("ab", "aab", 0, 1), -1); // the last candidate was tried, so no extra attempt
    EXPECT_EQ(Search("b", "abcb", 1, 2), 1);
    EXPECT_EQ(Search("c", "abcb", 0, 2), 2);
    EXPECT_EQ(Search("\\<", "ab", 0, 2), 0);
    EXPECT_EQ(Search("\\>", "ab", 0, 2), -1); // the end is not a candidate without the map
    EXPECT_EQ(Search("\\>", "ab", 0, 3), 2);
    EXPECT_EQ(Search("b", "ab", 0, 100), 1); // a range past the end stops there
}

TEST(Regex, BackwardSearch) {
    EXPECT_EQ(Search("ab", "ab ab ab", 7, -7), 6);
    EXPECT_EQ(Search("ab", "ab ab ab", 5, -5), 3);
    EXPECT_EQ(Search("ab", "ab ab ab", 2, -2), 0); // the walk reaches 0 as the range runs out: 0 is offered
    EXPECT_EQ(Search("ab", "ab ab ab", 2, -1), -1);
    EXPECT_EQ(Search("ab", "ab ab ab", 1, -1), 0);
    EXPECT_EQ(Search("ab", "xab", 2, -1), -1);
    EXPECT_EQ(Search("ab", "xab", 1, -1), 1);
    EXPECT_EQ(Search("$", "ab\r\ncd", 6, -6), 6);
    EXPECT_EQ(Search("$", "ab\r\ncd", 5, -5), 2);
    EXPECT_EQ(Search("^", "ab\ncd", 4, -4), 3);
    EXPECT_EQ(Search("ab", "ab", 9, -9), 0); // candidates past the text are dropped
}

TEST(Regex, MatchConsumesOnlyBelowStopButTestsTheRealEnd) {
    PatternBuffer buffer;
    auto match = [&](const char* pattern, std::string_view text, int32_t position, int32_t stop) {
        EXPECT_EQ(CompilePattern(pattern, static_cast<int32_t>(std::strlen(pattern)), buffer), REGEX_OK);
        return MatchPattern(buffer, text.data(), static_cast<int32_t>(text.size()), position, stop, nullptr);
    };
    EXPECT_EQ(match("abc", "abcd", 0, 3), 3);
    EXPECT_EQ(match("abc", "abcd", 0, 2), -1);
    EXPECT_EQ(match("ab\\>", "abc", 0, 2), -1); // c still follows
    EXPECT_EQ(match("ab$", "ab\r", 0, 2), 2);
    EXPECT_EQ(match("ab$", "abc", 0, 2), -1);
    EXPECT_EQ(match("\\(ab\\)\\1", "ababx", 0, 3), -1);
    EXPECT_EQ(match("\\>", "ab", 2, 2), 0);
    EXPECT_EQ(match("\\<", "ab", 2, 2), -1); // word start fails at the end
    EXPECT_EQ(match("a", "a", 5, 5), -1);    // a position past the text matches nothing
}

TEST(Regex, FailurePointLimits) {
    // a*a keeps a failure point for every a it takes: the plain backtracker runs out past the limit...
    const std::string fits(4000, 'a');
    const std::string over(5000, 'a');
    EXPECT_EQ(Search("a*a", fits, 0, static_cast<int32_t>(fits.size()), REGEX_MEMO_OFF), 0);
    EXPECT_EQ(Search("a*a", over, 0, static_cast<int32_t>(over.size()), REGEX_MEMO_OFF), REGEX_GAVE_UP);
    // ...and hands over to the memo, unless a back-reference keeps it.
    EXPECT_EQ(Search("a*a", over, 0, static_cast<int32_t>(over.size())), 0);
    EXPECT_EQ(Search("\\(b*\\)a*a\\1", over, 0, static_cast<int32_t>(over.size())), REGEX_GAVE_UP);
    // A loop that cannot give anything back keeps none.
    const std::string text = over + "b";
    EXPECT_EQ(Search("a*b", text, 0, static_cast<int32_t>(text.size()), REGEX_MEMO_OFF), 0);
    // The memo's own limit.
    const std::string huge(REGEX_MEMO_FAILURE_LIMIT + 10, 'a');
    EXPECT_EQ(Search("a*a", huge, 0, static_cast<int32_t>(huge.size())), REGEX_GAVE_UP);
}

TEST(Regex, StepBudgetStopsRunawayBacktrackingOnly) {
    // With a back-reference, every way of splitting the a's among the passes is tried before giving up (a
    // lower budget gives up the same way, sooner).
    const std::string runaway(40, 'a');
    PatternBuffer runawayBuffer;
    runawayBuffer.m_nStepBudget = 1'000'000;
    ASSERT_EQ(CompilePattern("\\(a*\\)*b\\1", 10, runawayBuffer), REGEX_OK);
    EXPECT_EQ(SearchPattern(runawayBuffer, runaway.data(), 40, 0, 40, nullptr), REGEX_GAVE_UP);
    // A forward scan over a text of the largest editable size stays within it.
    std::string big(4 << 20, 'a');
    big += 'b';
    PatternBuffer buffer;
    buffer.m_nMemo = REGEX_MEMO_OFF;
    ASSERT_EQ(CompilePattern("[^b]*b", 6, buffer), REGEX_OK);
    EXPECT_EQ(MatchPattern(buffer, big.data(), static_cast<int32_t>(big.size()), 0,
                           static_cast<int32_t>(big.size()), nullptr),
              static_cast<int32_t>(big.size()));
}

// Without back-references nothing gives up: the memo answers where plain backtracking would try every way of
// splitting the text among the passes, or run out of failure points.
TEST(Regex, MemoAnswersWherePlainBacktrackingGivesUp) {
    const std::string as(10000, 'a');
    const int32_t size = static_cast<int32_t>(as.size());
    // The plain backtracker alone gives up (a lower budget gives up the same way, sooner).
    PatternBuffer plain;
    plain.m_nMemo = REGEX_MEMO_OFF;
    plain.m_nStepBudget = 1'000'000;
    ASSERT_EQ(CompilePattern("\\(a*\\)*b", 8, plain), REGEX_OK);
    EXPECT_EQ(SearchPattern(plain, as.data(), size, 0, size, nullptr), REGEX_GAVE_UP);
    struct Case {
        const char* pattern;
        int32_t nStart;
        int32_t nLength;
    };
    const Case cases[] = {
        {"\\(a*\\)*b", REGEX_NO_MATCH, 0},
        {"\\(\\(a*\\)*\\)*b", REGEX_NO_MATCH, 0},
        {"\\(a*a*\\)*b", REGEX_NO_MATCH, 0},
        {".*.*.*b", REGEX_NO_MATCH, 0},
        {"\\(\\(\\)?a\\)*b", REGEX_NO_MATCH, 0},
        {"[a-z]*x", REGEX_NO_MATCH, 0},
        {"\\(a*\\)*$", 0, size},
        {".*a", 0, size},
        {"\\(a\\)*a", 0, size},
    };
    for (const Case& c : cases) {
        for (int nMemo : {REGEX_MEMO_AUTO, REGEX_MEMO_ALWAYS}) {
            SCOPED_TRACE(std::string(c.pattern) + " memo " + std::to_string(nMemo));
            PatternBuffer buffer;
            buffer.m_nMemo = nMemo;
            ASSERT_EQ(CompilePattern(c.pattern, static_cast<int32_t>(std::strlen(c.pattern)), buffer),
                      REGEX_OK);
            MatchRegisters regs{};
            ASSERT_EQ(SearchPattern(buffer, as.data(), size, 0, size, &regs), c.nStart);
            if (c.nStart >= 0) {
                EXPECT_EQ(regs.end[0] - regs.start[0], c.nLength);
            }
            EXPECT_EQ(MatchPattern(buffer, as.data(), size, 0, size, nullptr),
                      c.nStart == 0 ? c.nLength : REGEX_NO_MATCH);
        }
    }
}

TEST(Regex, LoopBackRewriteStaysValidForLaterTexts) {
    // The first run rewrites the loop; the program must still give back where it has to.
    PatternBuffer buffer;
    ASSERT_EQ(CompilePattern("x\\(a*\\)a", 8, buffer), REGEX_OK);
    MatchRegisters regs{};
    EXPECT_EQ(SearchPattern(buffer, "xaaa", 4, 0, 4, &regs), 0);
    EXPECT_EQ(regs.end[1], 3);
    EXPECT_EQ(SearchPattern(buffer, "xa", 2, 0, 2, &regs), 0);
    EXPECT_EQ(regs.end[1], 1);
    EXPECT_EQ(SearchPattern(buffer, "xb", 2, 0, 2, &regs), -1);
}

// Random patterns heavy in loops, options and groups that may match empty, over texts with long runs:
// wherever the plain backtracker answers, the memo answers the same, groups included, and without a
// back-reference it always answers.
TEST(Regex, MemoAgreesWithThePlainBacktracker) {
    std::mt19937 rng(2024);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* const tokens[] = {"a",
                                  "b",
                                  "ab",
                                  ".",
                                  "[ab]",
                                  "[^a]",
                                  "*",
                                  "+",
                                  "?",
                                  "*",
                                  "+",
                                  "?",
                                  "^",
                                  "$",
                                  "\\<",
                                  "\\>",
                                  "\\(",
                                  "\\)",
                                  "\\(",
                                  "\\)",
                                  "\\(\\)",
                                  "\\1",
                                  "x",
                                  "\\(a*\\)*",
                                  "\\(\\)?",
                                  "\\(\\)*",
                                  "\\(\\(\\)?\\)*",
                                  "\\(a?\\)+",
                                  "\\(b*\\)?",
                                  "\\(\\<\\)*",
                                  "\\($\\)*",
                                  "\\(\\(\\(",
                                  "\\)\\)\\)",
                                  "\\(\\(a\\)*b\\)*"};
    const char alphabet[] = "aaabbx _\r\n";
    int nCompared = 0, nPlainGaveUp = 0;
    for (int iter = 0; iter < 20000; ++iter) {
        std::string pattern;
        for (int n = pick(pick(2) ? 10 : 24); n > 0; --n)
            pattern += tokens[pick(static_cast<int>(std::size(tokens)))];
        std::string text = pick(8) == 0 ? std::string(20 + pick(20), 'a') : std::string();
        for (int n = pick(pick(4) ? 14 : 40); n > 0; --n)
            text += alphabet[pick(static_cast<int>(sizeof alphabet) - 1)];
        const int32_t size = static_cast<int32_t>(text.size());

        PatternBuffer plain, memo, automatic;
        plain.m_nMemo = REGEX_MEMO_OFF;
        memo.m_nMemo = REGEX_MEMO_ALWAYS;
        plain.m_nStepBudget = memo.m_nStepBudget = automatic.m_nStepBudget = 200000;
        if (CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), plain) != REGEX_OK) continue;
        ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), memo), REGEX_OK);
        ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), automatic), REGEX_OK);
        const bool bMemoised = memo.m_nMemoSlots > 0;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("pattern '" + pattern + "' text '" + text + "' try " + std::to_string(k));
            const int32_t start = k == 0 ? 0 : pick(size + 1);
            const int32_t range = k == 0 ? size : pick(2) ? pick(size + 2) : -pick(size + 2);
            MatchRegisters a{}, b{}, c{};
            int32_t ra, rb, rc;
            if (k < 3) {
                ra = SearchPattern(plain, text.data(), size, start, range, &a);
                rb = SearchPattern(memo, text.data(), size, start, range, &b);
                rc = SearchPattern(automatic, text.data(), size, start, range, &c);
            } else {
                const int32_t stop = start + pick(size - start + 1);
                ra = MatchPattern(plain, text.data(), size, start, stop, &a);
                rb = MatchPattern(memo, text.data(), size, start, stop, &b);
                rc = MatchPattern(automatic, text.data(), size, start, stop, &c);
            }
            ASSERT_EQ(rb, rc);
            ASSERT_TRUE(!bMemoised || rb != REGEX_GAVE_UP);
            ASSERT_TRUE(rb < 0 || std::memcmp(&b, &c, sizeof b) == 0);
            nPlainGaveUp += ra == REGEX_GAVE_UP;
            if (ra == REGEX_GAVE_UP) continue;
            ++nCompared;
            ASSERT_EQ(ra, rb);
            ASSERT_TRUE(ra < 0 || std::memcmp(&a, &b, sizeof a) == 0);
        }
    }
    // Both kinds of text were reached: where the plain backtracker answers and where it gives up.
    EXPECT_GT(nCompared, 25000);
    EXPECT_GT(nPlainGaveUp, 20);
}

// Random patterns and texts: the literal scans must give exactly what the first-character map gives.
TEST(Regex, FastScanAgreesWithTheMapWalk) {
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* const tokens[] = {"a",    "b",   "c", "A", "B",   "ab",    "ba",  ".",   "[ab]",
                                  "[^a]", "*",   "+", "?", "^",   "$",     "\\<", "\\>", "\\(",
                                  "\\)",  "\\1", " ", "_", "\\t", "[a-c]", "aab"};
    const char* const openers[] = {".", "[ab]", "[^a]", "\\<", "[a-c]*", "b*", "\\(a\\)", "a?"};
    const char alphabet[] = "aabbcAB _\r\n\t";
    int nPrefixed = 0;
    int nRequired = 0;
    for (int iter = 0; iter < 20000; ++iter) {
        // A third open with a literal run, a third hold one after their first item: the cases the scans
        // serve.
        std::string pattern;
        const int nKind = pick(3);
        if (nKind == 1) pattern += openers[pick(static_cast<int>(std::size(openers)))];
        if (nKind < 2) pattern += std::string(1 + pick(3), "abAB_"[pick(5)]);
        for (int n = pick(6); n > 0; --n)
            pattern += tokens[pick(static_cast<int>(std::size(tokens)))];
        const int32_t size = pick(40);
        std::unique_ptr<char[]> text(new char[size > 0 ? size : 1]);
        for (int32_t i = 0; i < size; ++i)
            text[i] = alphabet[pick(static_cast<int>(sizeof alphabet) - 1)];

        PatternBuffer fast;
        PatternBuffer plain;
        fast.m_bFoldCase = plain.m_bFoldCase = pick(3) == 0;
        plain.m_bFastScan = false;
        const int nCode = CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), fast);
        ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), plain), nCode);
        if (nCode != REGEX_OK) continue;
        BuildFirstCharMap(fast);
        nPrefixed += fast.m_nPrefixAt >= 0;
        nRequired += fast.m_nRequiredAt >= 0;
        for (int k = 0; k < 4; ++k) {
            const int32_t start = pick(size + 2);
            const int32_t range = pick(2) ? pick(size + 3) - 1 : -pick(size + 2);
            MatchRegisters a{}, b{};
            const int32_t ra = SearchPattern(fast, text.get(), size, start, range, &a);
            const int32_t rb = SearchPattern(plain, text.get(), size, start, range, &b);
            ASSERT_EQ(ra, rb) << "pattern '" << pattern << "' text '" << std::string(text.get(), size)
                              << "' start " << start << " range " << range;
            if (ra >= 0) {
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << pattern;
                ASSERT_LE(a.end[0], size);
            }
        }
    }
    // The comparison really exercised both the prefix scan and the required-run test.
    EXPECT_GT(nPrefixed, 4000);
    EXPECT_GT(nRequired, 2000);
}

} // namespace
