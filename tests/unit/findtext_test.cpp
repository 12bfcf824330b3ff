// Find and replace over an edit text: compiling, the search passes and their questions, the
// replacement template, Replace All as one change.
#include "text/findtext.h"

#include "resources/resource.h"
#include "tests/unit/fake_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a search state from the find text, direction and replacement; every other option keeps
// CSearchState's default, so each test sets the options it needs, such as whole word or scope, on
// the result.
CSearchState State(const std::string& strFind, bool bForward = true, const std::string& strReplace = {}) {
    CSearchState state;
    state.m_strFind = strFind;
    state.m_strReplace = strReplace;
    state.m_bForward = bForward;
    return state;
}

// Returns a copy of text with [nStart, nEnd) replaced by strText; for example "abc" with a change
// from 1 to 2 holding "XY" gives "aXYc". std::string::replace throws std::out_of_range if nStart
// lies past the end of text.
std::string Apply(std::string_view text, const CTextChange& c) {
    std::string r(text);
    r.replace(static_cast<std::size_t>(c.nStart), static_cast<std::size_t>(c.nEnd - c.nStart), c.strText);
    return r;
}

// A host whose texts show their arguments, so a test sees what was said about what.
class CFindHost : public CFakeHost {
public:
    // Every message but the last holds %s, so each entry in m_asked carries the find text it was
    // about, e.g. "not found x"; the unmatched-parenthesis message has none and comes back exactly
    // as set.
    CFindHost() {
        m_disk.m_strings[IDS_CANNOT_FIND] = "not found %s";
        m_disk.m_strings[IDS_RESTART_FROM_START] = "restart from start %s";
        m_disk.m_strings[IDS_RESTART_FROM_END] = "restart from end %s";
        m_disk.m_strings[IDS_SEARCH_TOO_COMPLEX] = "too complex %s";
        m_disk.m_strings[IDS_REGEX_UNMATCHED_OPEN] = "unmatched (";
    }
};

// Each pattern compiles to the resource id of its error, or 0 when valid.
TEST(Find, CompileErrorsAndOptions) {
    struct Case {
        const char* find;
        unsigned expected;
    } cases[] = {
        {"a\\", IDS_REGEX_INVALID},
        {"[abc", IDS_REGEX_INVALID},
        {"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a", IDS_REGEX_TOO_COMPLEX},
        {"\\(a", IDS_REGEX_UNMATCHED_OPEN},
        {"a\\)", IDS_REGEX_UNMATCHED_CLOSE},
        {"a\\(b\\)", 0},
    };
    for (const Case& c : cases) {
        CSearchState state = State(c.find);
        EXPECT_EQ(CompileSearchState(state), c.expected) << c.find;
        // After an error the flag stays set, so the next search compiles again and reports the
        // error again; after a success it is cleared.
        EXPECT_EQ(state.m_bNeedsCompile, c.expected != 0) << c.find; // an error is reported again next time
    }
    // A memory failure of the engine maps to the program's general out-of-memory message.
    EXPECT_EQ(PatternErrorId(REGEX_ERR_MEMORY), static_cast<unsigned>(IDS_OUT_OF_MEMORY));

    // Whole word wraps the pattern; match case off folds; a compiled state is not compiled again.
    CSearchState state = State("foo");
    state.m_bWholeWord = true;
    state.m_bMatchCase = false;
    // The search starts at 0 and runs over all 8 characters: "food" is refused because a letter
    // follows "foo", and "FOO" at 5 matches only because match case is off.
    CFindResult r = FindInText(state, "food FOO", 0, 0, false, 0, 8, {});
    EXPECT_EQ(r.nOutcome, FIND_FOUND);
    EXPECT_EQ(r.nStart, 5);
    // Changing m_strFind without setting m_bNeedsCompile keeps the compiled "foo", so the search
    // still lands on 5.
    state.m_strFind = "x"; // not marked: the old pattern stays
    EXPECT_EQ(FindInText(state, "food FOO", 0, 0, false, 0, 8, {}).nStart, 5);
}

// CompileSearchState reports the error once; FindInText compiles again because the flag stayed
// set, reports it a second time and returns FIND_BAD_PATTERN.
TEST(Find, CompileErrorIsShownOnEveryAttempt) {
    CFindHost host;
    CSearchState state = State("\\(a");
    EXPECT_FALSE(CompileSearchState(state, host));
    EXPECT_EQ(FindInText(state, host, "a", 0, 0, true).nOutcome, FIND_BAD_PATTERN);
    EXPECT_EQ(host.m_asked, (std::vector<std::string>{"unmatched (", "unmatched ("}));
}

// s and e are the selection, bRestart answers any restart question, and asked is the one question
// expected. In the first case the caret at 7 in "foo bar" leaves nothing ahead, so the question
// comes at once, and a yes finds "foo" at 0..3.
TEST(Find, PassesStartsAndRestartQuestions) {
    struct Case {
        const char* what;
        const char* text;
        const char* find;
        bool bForward;
        long s, e;
        bool bRestart; // the answer to a restart question
        FindOutcome outcome;
        long matchStart, matchEnd;
        unsigned asked; // the restart question asked, 0 none
    } cases[] = {
        {"caret at the end: the range is empty, asked at once", "foo bar", "foo", true, 7, 7, true,
         FIND_FOUND, 0, 3, IDS_RESTART_FROM_START},
        {"refused restart", "foo bar", "foo", true, 7, 7, false, FIND_CANCELLED, 0, 0,
         IDS_RESTART_FROM_START},
        {"from the top: one pass", "bar", "foo", true, 0, 0, true, FIND_NOT_FOUND, 0, 0, 0},
        {"previous at the end: one pass over everything", "abc", "x", false, 3, 3, true, FIND_NOT_FOUND, 0, 0,
         0},
        {"previous at the end finds the last", "foo foo", "foo", false, 7, 7, true, FIND_FOUND, 4, 7, 0},
        {"previous from the top asks", "a foo", "foo", false, 0, 0, true, FIND_FOUND, 2, 5,
         IDS_RESTART_FROM_END},
        {"previous skips the selection", "foo foo", "foo", false, 4, 7, true, FIND_FOUND, 0, 3, 0},
        {"^ from position 0 finds the first line", "foo\r\nfoo", "^foo", true, 0, 0, true, FIND_FOUND, 0, 3,
         0},
        {"^ at a line start steps over it", "a\r\nb\r\nc", "^", true, 3, 3, true, FIND_FOUND, 6, 6, 0},
        {"a line break after the caret is stepped over", "a\r\nb", "$", true, 1, 1, true, FIND_FOUND, 4, 4,
         0},
        {"an empty match stays at the caret", "abc", "x*", true, 1, 1, true, FIND_FOUND, 1, 1, 0},
    };
    for (const Case& c : cases) {
        CSearchState state = State(c.find, c.bForward);
        std::vector<unsigned> asked;
        // Records each question and answers with the case's bRestart; every case expects at most
        // one question.
        auto ask = [&](unsigned nId) {
            asked.push_back(nId);
            return c.bRestart;
        };
        // The interactive form: the selection and the direction decide where each pass begins.
        CFindResult r = FindInText(state, c.text, c.s, c.e, true, -1, 0, ask);
        EXPECT_EQ(r.nOutcome, c.outcome) << c.what;
        EXPECT_EQ(asked, c.asked ? std::vector<unsigned>{c.asked} : std::vector<unsigned>{}) << c.what;
        if (c.outcome != FIND_FOUND) continue;
        EXPECT_EQ(r.nStart, c.matchStart) << c.what;
        EXPECT_EQ(r.nEnd, c.matchEnd) << c.what;
        // The match is also left in register 0 of the state, where the replacement template reads
        // it.
        EXPECT_EQ(state.m_registers.start[0], c.matchStart) << c.what;
    }
}

// A non-interactive search asks nothing and makes one pass over its span: 3 characters from 4 in
// "foo bar", so "$" is found at 7 and "foo" not at all.
TEST(Find, NonInteractiveSearchesOnePassWithoutStepping) {
    CSearchState state = State("$");
    int nAsked = 0;
    auto ask = [&](unsigned) { return ++nAsked, true; };
    EXPECT_EQ(FindInText(state, "foo bar", 0, 0, false, 4, 3, ask).nOutcome, FIND_FOUND);
    EXPECT_EQ(state.m_registers.start[0], 7);
    // From a line end the same line end is found again: only interactive searches step over it.
    EXPECT_EQ(FindInText(state, "a\r\nb", 0, 0, false, 1, 3, ask).nStart, 1);
    state = State("foo");
    EXPECT_EQ(FindInText(state, "foo bar", 0, 0, false, 4, 3, ask).nOutcome, FIND_NOT_FOUND);
    EXPECT_EQ(nAsked, 0);
}

// On "b" followed by 5000 a's, searching from 1, the engine gives up before finding or failing.
TEST(Find, GivingUpIsItsOwnAnswer) {
    // a*a keeps a failure point for every a: too many on this text. The back-reference (to an
    // empty group) keeps the engine from answering through its memo of failed positions.
    const std::string text = "b" + std::string(5000, 'a');
    CFindHost host;
    host.m_answers = {ANSWER_OK};
    CSearchState state = State("a*a\\(\\)\\1");
    CFindResult r = FindInText(state, host, text, 1, 1, true);
    EXPECT_EQ(r.nOutcome, FIND_GAVE_UP);
    // No restart question although a pass was left, and no "not found".
    EXPECT_EQ(host.m_asked, std::vector<std::string>{"too complex a*a\\(\\)\\1"});
    EXPECT_EQ(host.m_nWaits, 0);
}

// With the caret at 1 in "abc", the first pass fails, the queued OK answers the restart question,
// the second pass fails too, and "not found" follows.
TEST(Find, HostAsksAndReports) {
    CFindHost host;
    host.m_answers = {ANSWER_OK};
    CSearchState state = State("x");
    EXPECT_EQ(FindInText(state, host, "abc", 1, 1, true).nOutcome, FIND_NOT_FOUND);
    EXPECT_EQ(host.m_asked, (std::vector<std::string>{"restart from start x", "not found x"}));
    EXPECT_EQ(host.m_nWaits, 0);
    host.m_asked.clear();
    // The same search, non-interactive over all 3 characters, reports nothing.
    EXPECT_EQ(FindInText(state, host, "abc", 0, 0, false, 0, 3).nOutcome, FIND_NOT_FOUND);
    EXPECT_TRUE(host.m_asked.empty()); // only interactive searches report
}

// Kind 0 is an empty selection, 1 one within a line, 2 one that crosses a CR LF pair; the ends may
// come in either order. Only kind 1 is taken, and only when it differs from the current find text.
TEST(Find, SelectionBecomesTheFindText) {
    struct Case {
        const char* text;
        long s, e;
        int kind;
        bool bTaken;
    } cases[] = {
        {"foo bar", 0, 0, 0, false},  {"foo bar", 4, 7, 1, true},  {"foo bar", 7, 4, 1, true},
        {"ab\r\ncd", 1, 4, 2, false}, {"ab\r\ncd", 1, 3, 1, true}, // a CR alone is no line break
        {"fo+", 0, 3, 1, false},                                   // the same text: nothing changes
    };
    for (const Case& c : cases) {
        CSearchState state = State("fo+");
        state.m_bNeedsCompile = false;
        EXPECT_EQ(GetSelectionKind(c.text, c.s, c.e), c.kind) << c.text << " " << c.s;
        EXPECT_EQ(SelectionToFindText(state, c.text, c.s, c.e), c.bTaken) << c.text << " " << c.s;
        // Taking the selection replaces the find text and marks the state for compiling; refusing
        // leaves both alone.
        EXPECT_EQ(state.m_bNeedsCompile, c.bTaken);
        EXPECT_EQ(state.m_strFind == "fo+", !c.bTaken);
    }
    // After fo+ selected "foo", Find Next looks for foo itself and passes over "fo".
    const std::string text = "foo fo foo";
    CSearchState state = State("fo+");
    // "fo+" first matches "foo" at 0..3.
    CFindResult r = FindInText(state, text, 0, 0, true, -1, 0, {});
    ASSERT_EQ(r.nEnd, 3);
    // The selection "foo" becomes the find text, so the next search from the selection passes over
    // "fo" at 4 and stops at 7.
    EXPECT_TRUE(SelectionToFindText(state, text, r.nStart, r.nEnd));
    EXPECT_EQ(FindInText(state, text, r.nStart, r.nEnd, true, -1, 0, {}).nStart, 7);
}

TEST(Find, ExpandReplacement) {
    const std::string text = "hello world";
    // The match is "world" at 6, with register 1 holding "w" and register 2 "or".
    CSearchState state = State("\\(w\\)\\(or\\)ld");
    ASSERT_EQ(FindInText(state, text, 0, 0, false, 0, 11, {}).nStart, 6);
    struct Case {
        const char* replace;
        const char* expected;
    } cases[] = {
        {"\\U&", "WORLD"},
        {"\\u\\2", "Or"},
        {"x\\", "x\\"},
        {"a\\nb\\t", "a\r\nb\t"},
        {"[\\p]", "[cl\xE9p]"},
        {"\\U\\p", "CL\xC9P"},       // the code page's letters too
        {"\\0-\\1-\\9", "world-w-"}, // an unset register writes nothing
        {"\\u\\9x", "X"},            // a one-character mode waits for the first character written
        {"\\u\\nx", "\r\nx"},        // whichever element writes it
        {"\\Uab\\Ecd\\Lxy\\eZ", "ABcdxyZ"},
        {"\\LAB\\uc", "abC"}, // the one-character mode replaces the running one
        {"\\q\\&&", "q&world"},
    };
    // The fourth argument is the text \p inserts.
    for (const Case& c : cases) {
        state.m_strReplace = c.replace;
        EXPECT_EQ(ExpandReplacement(state, text, state.m_registers, "cl\xE9p"), c.expected) << c.replace;
    }
    // Registers of an earlier, longer text.
    MatchRegisters stale = state.m_registers;
    state.m_strReplace = "<&>";
    EXPECT_EQ(ExpandReplacement(state, "hi", stale, {}), "<>");

    struct Uses {
        const char* replace;
        bool bUses;
    } uses[] = {{"a\\pb", true}, {"\\\\p", false}, {"p\\", false}};
    // \p counts only as an escape: "\\\\p" is an escaped backslash followed by a plain p, and a
    // trailing backslash is a literal.
    for (const Uses& u : uses) {
        state.m_strReplace = u.replace;
        EXPECT_EQ(ReplacementUsesClipboard(state), u.bUses) << u.replace;
    }
}

// The match "two" at 4..7 becomes "2wo!", and the new selection covers the inserted 4 characters,
// 4..8.
TEST(Find, ReplaceSelectionSelectsTheInsertedText) {
    const std::string text = "one two";
    CSearchState state = State("t\\(wo\\)", true, "2\\1!");
    CFindResult r = FindInText(state, text, 0, 0, true, -1, 0, {});
    // The selection ends are passed end first and still name the match.
    CTextChange change = ReplaceSelectionChange(state, text, r.nEnd, r.nStart, {});
    EXPECT_EQ(Apply(text, change), "one 2wo!");
    EXPECT_EQ(change.nSelStart, 4);
    EXPECT_EQ(change.nSelEnd, 8);
}

// Each case expects one change, the number of replacements and a collapsed caret just after the
// last inserted text. In "empty matches step on", "x*" matches empty before a, b and c but not at
// the end: "-a-b-c", 3 replacements, caret 5.
TEST(Find, ReplaceAllIsOneChange) {
    struct Case {
        const char* what;
        const char* text;
        const char* find;
        const char* replace;
        bool bScope;
        long s, e;
        const char* expected;
        long count;
        long caret;
    } cases[] = {
        {"^ replaced by nothing ends", "a\r\nb\r\nc", "^", "", false, 0, 0, "a\r\nb\r\nc", 3, 6},
        {"$ once per line", "a\r\nb", "$", ";", false, 0, 0, "a;\r\nb;", 2, 6},
        {"empty matches step on", "abc", "x*", "-", false, 0, 0, "-a-b-c", 3, 5},
        {"longer replacement", "aaa", "a", "bb", false, 0, 0, "bbbbbb", 3, 6},
        {"^ after deleting a match steps one further", "aaa\r\naa", "^a", "", false, 0, 0, "aa\r\na", 2, 4},
        {"the search sees the text replaced so far", "aab", "\\<a", " ", false, 0, 0, "  b", 2, 2},
        {"line breaks are stepped over", "a\r\nb", "[^x]", "y", false, 0, 0, "y\r\ny", 2, 4},
        {"groups", "a=1, b=2", "\\(.\\)=\\(.\\)", "\\2=\\1", false, 0, 0, "1=a, 2=b", 2, 8},
        {"inside the selection only", "a a a a", "a", "b", true, 2, 5, "a b b a", 2, 5},
        {"the whole text without the scope", "a a a a", "a", "b", false, 2, 5, "b b b b", 4, 7},
        {"a match past the selection stays", "ab abbb", "ab*", "X", true, 0, 5, "X abbb", 1, 1},
        {"and later ones inside are replaced", "abcba", "\\(.\\).*\\1", "X", true, 4, 0, "aXa", 1, 2},
        {"a whole-line match at the selection end", "ab\r\nc", "ab", "X", true, 0, 2, "X\r\nc", 1, 1},
    };
    for (const Case& c : cases) {
        CSearchState state = State(c.find, true, c.replace);
        state.m_bScopeIsSelection = c.bScope;
        // All replacements come back as a single change; the text is never edited in steps.
        CReplaceAllResult r = ReplaceAllChange(state, c.text, c.s, c.e, {});
        EXPECT_EQ(r.nOutcome, FIND_FOUND) << c.what;
        EXPECT_EQ(Apply(c.text, r.change), c.expected) << c.what;
        EXPECT_EQ(r.nCount, c.count) << c.what;
        EXPECT_EQ(r.change.nSelStart, c.caret) << c.what;
        EXPECT_EQ(r.change.nSelEnd, c.caret) << c.what;
    }
}

// In "xa a ax" with selection 1..6 the change spans only 1..6, so the x at each end lies outside
// it.
TEST(Find, ReplaceAllLeavesTheTextOutsideTheChangedSpan) {
    CSearchState state = State("a", true, "b");
    state.m_bScopeIsSelection = true;
    CReplaceAllResult r = ReplaceAllChange(state, "xa a ax", 1, 6, {});
    EXPECT_EQ(r.change.nStart, 1);
    EXPECT_EQ(r.change.nEnd, 6);
    EXPECT_EQ(r.change.strText, "b b b");
}

// Empty matches, anchors and word edges must all let Replace All end: on these 15 characters no
// pattern may replace more than 16 times, one per position including the end.
TEST(Find, ReplaceAllEndsForEveryPattern) {
    const std::string text = "ab\r\n\r\n x_y \r\nzz";
    const long nLength = static_cast<long>(text.size());
    for (const char* find : {"", "x*", "^", "$", "^$", "\\<", "\\>", "[^a]*", ".*", "\\(z*\\)"}) {
        for (const char* replace : {"", "-", "\\n", "&&"}) {
            CSearchState state = State(find, true, replace);
            CReplaceAllResult r = ReplaceAllChange(state, text, 0, 0, {});
            // Every replacement moves on by at least one character of the original.
            EXPECT_LE(r.nCount, nLength + 1) << find << " / " << replace;
        }
    }
}

// A search that finds nothing gives a count of 0, a change that leaves the text as it was, and one
// "not found" message.
TEST(Find, ReplaceAllReports) {
    CFindHost host;
    CSearchState state = State("x", true, "y");
    CReplaceAllResult r = ReplaceAllChange(state, host, "abc", 0, 0, {});
    EXPECT_EQ(r.nOutcome, FIND_NOT_FOUND);
    EXPECT_EQ(r.nCount, 0);
    EXPECT_EQ(Apply("abc", r.change), "abc");
    state.m_bScopeIsSelection = true; // an empty selection holds nothing
    state.m_strFind = "a";
    // Needed because changing m_strFind alone keeps the compiled pattern.
    state.m_bNeedsCompile = true;
    EXPECT_EQ(ReplaceAllChange(state, host, "abc", 1, 1, {}).nCount, 0);
    EXPECT_EQ(host.m_asked, (std::vector<std::string>{"not found x", "not found a"}));
    EXPECT_EQ(host.m_nWaits, 0);

    // The replacements before an attempt that gave up stay, and the giving up is said.
    host.m_asked.clear();
    // "a" at 0 is replaced with X; the search gives up on the run of a's, and that one replacement
    // is kept in the change.
    const std::string text = "a b " + std::string(5000, 'a');
    state = State("a*a\\(\\)\\1", true, "X"); // a back-reference: no memo to answer for it
    r = ReplaceAllChange(state, host, text, 0, 0, {});
    EXPECT_EQ(r.nOutcome, FIND_GAVE_UP);
    EXPECT_EQ(r.nCount, 1);
    EXPECT_EQ(Apply(text, r.change).substr(0, 4), "X b ");
    EXPECT_EQ(host.m_asked, std::vector<std::string>{"too complex a*a\\(\\)\\1"});
}

} // namespace
