// The edit control's text model: line index across changes, undo as the system control does it, the limit.
#include "text/editbuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Line starts found by scanning the whole text, to hold the kept index against.
std::vector<std::size_t> ScanLineStarts(const std::string& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i - 1] == '\r' && text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

void ExpectIndexMatches(const CEditBuffer& buf, const std::string& text) {
    ASSERT_EQ(buf.Text(), text);
    auto starts = ScanLineStarts(text);
    ASSERT_EQ(buf.LineCount(), starts.size()) << text;
    for (std::size_t l = 0; l < starts.size(); ++l) EXPECT_EQ(buf.LineStart(l), starts[l]) << "line " << l;
    for (std::size_t p = 0; p <= text.size(); ++p) {
        auto line = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), p) - starts.begin()) - 1;
        EXPECT_EQ(buf.LineFromPos(p), line) << "pos " << p << " in " << text;
    }
}

TEST(EditBuffer, LineIndexFollowsChangesAtCrLfSeams) {
    struct Case {
        const char* text;
        std::size_t start, end;
        const char* insert;
    };
    const Case cases[] = {
        {"", 0, 0, "a\r\nb"},
        {"ab\rcd", 3, 3, "\n"},          // LF after a lone CR makes a break
        {"ab\r\ncd", 3, 3, "x"},         // splitting the pair removes it
        {"ab\r\ncd", 3, 4, ""},          // deleting the LF removes it
        {"ab\r\ncd", 2, 3, ""},          // deleting the CR removes it
        {"a\r\r\nb", 2, 2, "\n"},        // CR LF CR LF
        {"a\r\nb\r\nc", 1, 6, ""},       // two breaks in one deletion
        {"a\r\nb\r\nc", 0, 7, "\r\n\r\n\r\n"},
        {"\r\n\r\n", 1, 3, ""},          // leaves CR LF joined from both ends
        {"x\r", 2, 2, "\nq\r\n"},        // at the very end
        {"\nx", 0, 0, "\r"},             // at the very start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CEditBuffer buf;
        buf.SetText(c.text);
        ExpectIndexMatches(buf, c.text);
        std::string expected = c.text;
        expected.replace(c.start, c.end - c.start, c.insert);
        buf.Replace(c.start, c.end, c.insert);
        ExpectIndexMatches(buf, expected);
    }
}

TEST(EditBuffer, LineQueriesAtTheEnds) {
    CEditBuffer buf;
    buf.SetText("one\r\ntwo\r\n");
    EXPECT_EQ(buf.LineCount(), 3u);
    EXPECT_EQ(buf.LineLength(0), 3u);
    EXPECT_EQ(buf.LineEnd(1), 8u);
    EXPECT_EQ(buf.LineStart(2), 10u);
    EXPECT_EQ(buf.LineLength(2), 0u);
    EXPECT_EQ(buf.LineStart(99), 10u); // past the end: the last line
    EXPECT_EQ(buf.LineFromPos(999), 2u);
}

// One step of an editing script: select [s, e) then replace it (or undo when undo is set).
struct Step {
    long s, e;
    const char* text;
    bool undo = false;
};

std::string RunScript(CEditBuffer& buf, const std::vector<Step>& steps) {
    for (const auto& st : steps) {
        if (st.undo) {
            buf.Undo();
        } else {
            buf.SetSel(st.s, st.e);
            buf.ReplaceSel(st.text, true);
        }
    }
    return buf.Text();
}

TEST(EditBuffer, UndoGroupsAsTheSystemControlAndRedoRestores) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<Step> script;
        const char* afterUndo;
        std::size_t selStart, selEnd; // after the undo
    };
    const Case cases[] = {
        {"typing runs together", "", {{0, 0, "a"}, {1, 1, "b"}, {2, 2, "c"}}, "", 0, 0},
        {"typing elsewhere starts afresh", "xy", {{0, 0, "a"}, {3, 3, "b"}}, "axy", 3, 3},
        {"backspaces run together", "abcd", {{3, 4, ""}, {2, 3, ""}, {1, 2, ""}}, "abcd", 1, 4},
        {"deletes run together", "abcd", {{1, 2, ""}, {1, 2, ""}}, "abcd", 1, 3},
        {"replacing across lines", "ab\r\ncd\r\nef", {{1, 9, "X\r\nY"}}, "ab\r\ncd\r\nef", 1, 9},
        {"typing over a selection", "hello", {{0, 5, "w"}, {1, 1, "o"}}, "hello", 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditBuffer buf;
        buf.SetText(c.start);
        std::string edited = RunScript(buf, c.script);
        ASSERT_TRUE(buf.CanUndo());
        buf.Undo();
        EXPECT_EQ(buf.Text(), c.afterUndo);
        EXPECT_EQ(buf.SelMin(), c.selStart);
        EXPECT_EQ(buf.SelMax(), c.selEnd);
        ExpectIndexMatches(buf, c.afterUndo);
        buf.Redo();
        EXPECT_EQ(buf.Text(), edited);
    }
}

TEST(EditBuffer, WithoutUndoOrAfterSetTextNothingToUndo) {
    CEditBuffer buf;
    buf.SetText("abc");
    EXPECT_FALSE(buf.CanUndo());
    buf.ReplaceSel("x", true);
    buf.ReplaceSel("y", false);
    EXPECT_FALSE(buf.CanUndo());
}

TEST(EditBuffer, TheLimitRefusesGrowingWholeButNotSetTextOrShrinking) {
    const unsigned REFUSED = CEditBuffer::EDIT_CHANGED | CEditBuffer::EDIT_MAXTEXT;
    CEditBuffer buf;
    buf.m_nLimit = 5;
    EXPECT_EQ(buf.SetText("abcdefg"), unsigned(CEditBuffer::EDIT_CHANGED));
    buf.SetSel(0, 3); // growing by one passes the limit, and no part of the text goes in
    EXPECT_EQ(buf.ReplaceSel("XYZW", true), REFUSED);
    EXPECT_EQ(buf.Text(), "abcdefg");
    EXPECT_EQ(buf.SelMin(), 0u);
    EXPECT_EQ(buf.SelMax(), 3u);
    EXPECT_EQ(buf.ReplaceSel("XY", true), unsigned(CEditBuffer::EDIT_CHANGED)); // shrinking, though still past it
    EXPECT_EQ(buf.Text(), "XYdefg");
    buf.SetSel(1, 2);
    EXPECT_EQ(buf.ReplaceSel("Q", true), unsigned(CEditBuffer::EDIT_CHANGED)); // as long as before
    buf.SetSel(6, 6);
    EXPECT_EQ(buf.ReplaceSel("\r\n", true), REFUSED);
    EXPECT_EQ(buf.Text(), "XQdefg");
    // Undo that would grow past the limit is refused the same way.
    buf.SetSel(0, 6);
    buf.ReplaceSel("", true);
    EXPECT_EQ(buf.Undo(), unsigned(CEditBuffer::EDIT_MAXTEXT));
    EXPECT_EQ(buf.Text(), "");
}

TEST(EditBuffer, TheCeilingHoldsWhateverLimitIsAsked) {
    // Positions travel as signed 32-bit numbers: no limit lets the text past what they can hold.
    CEditBuffer buf;
    for (std::size_t n : {std::size_t{0}, std::size_t{0xFFFFFFFFu}, CEditBuffer::MAX_TEXT + 1}) {
        buf.SetLimit(n);
        EXPECT_EQ(buf.m_nLimit, CEditBuffer::MAX_TEXT) << n;
    }
    EXPECT_LE(CEditBuffer::MAX_TEXT, std::size_t{0x7FFFFFFF});
    buf.SetLimit(10);
    EXPECT_EQ(buf.m_nLimit, 10u);
    // Setting the text is refused past the ceiling before anything is copied: a view over a huge
    // string stands in for the text here, since nothing reads it.
    std::string_view huge("x", 1);
    huge = std::string_view(huge.data(), CEditBuffer::MAX_TEXT + 1);
    buf.SetText("kept");
    EXPECT_EQ(buf.SetText(huge), unsigned(CEditBuffer::EDIT_MAXTEXT));
    EXPECT_EQ(buf.Text(), "kept");
    // A growing change is measured against the ceiling too, with or without the limit.
    buf.SetLimit(0);
    buf.SetSel(4, 4);
    EXPECT_EQ(buf.ReplaceSel(huge, true, false), unsigned(CEditBuffer::EDIT_CHANGED | CEditBuffer::EDIT_MAXTEXT));
    EXPECT_EQ(buf.Text(), "kept");
}

TEST(EditBuffer, NoRoomLeavesEverythingAsItWas) {
    CEditBuffer buf;
    buf.m_nMaxLength = 8;
    buf.SetText("ab\r\ncd");
    buf.SetSel(1, 1);
    buf.ReplaceSel("x", true);
    EXPECT_EQ(buf.ReplaceSel("\r\nxyz", true), unsigned(CEditBuffer::EDIT_ERRSPACE));
    EXPECT_EQ(buf.Text(), "axb\r\ncd");
    EXPECT_EQ(buf.m_nSelEnd, 2u);
    EXPECT_EQ(buf.LineCount(), 2u);
    buf.Undo(); // the undo from before the failure still holds
    EXPECT_EQ(buf.Text(), "ab\r\ncd");
    EXPECT_EQ(buf.SetText("123456789"), unsigned(CEditBuffer::EDIT_ERRSPACE));
    EXPECT_EQ(buf.Text(), "ab\r\ncd");
}

TEST(EditBuffer, SelectionIsClampedAndKeepsItsDirection) {
    CEditBuffer buf;
    buf.SetText("abc");
    buf.SetSel(2, 0);
    EXPECT_EQ(buf.m_nSelStart, 2u);
    EXPECT_EQ(buf.m_nSelEnd, 0u);
    buf.SetSel(0, -1);
    EXPECT_EQ(buf.m_nSelEnd, 3u);
    buf.SetSel(7, 9);
    EXPECT_EQ(buf.SelMin(), 3u);
    buf.SetSel(1, 2);
    buf.SetSel(-1, 0); // drops the selection
    EXPECT_EQ(buf.m_nSelStart, buf.m_nSelEnd);
}

TEST(EditBuffer, ManyLinesEditedFarApartKeepTheIndex) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\r\n";
    CEditBuffer buf;
    buf.SetText(text);
    for (std::size_t pos : {text.size() - 3, std::size_t{5}, text.size() / 2, std::size_t{0}, text.size()}) {
        buf.Replace(pos, pos, "\r\nnew\r\n");
        text.insert(pos, "\r\nnew\r\n");
    }
    ExpectIndexMatches(buf, text);
}

// A text that grows by appends (a results log, pastes one after another) must be copied into a new
// block only now and then: each copy moves the whole text. Growing by half as much again each time
// keeps the copies to a few dozen for any size; the text and its lines stay right throughout.
TEST(EditBuffer, AppendsGrowTheTextGeometrically) {
    CEditBuffer buf;
    std::string text, piece = std::string(1000, 'x') + "\r\n";
    int nGrowths = 0;
    std::size_t nCapacity = buf.Capacity();
    for (int i = 0; i < 20000; ++i) {
        buf.Replace(buf.Length(), buf.Length(), piece);
        text += piece;
        if (buf.Capacity() != nCapacity) ++nGrowths, nCapacity = buf.Capacity();
    }
    EXPECT_LE(nGrowths, 40); // 20 MB; a sixteenth at a time takes well over a hundred
    ASSERT_EQ(buf.Length(), text.size());
    EXPECT_EQ(buf.Text(), text);
    EXPECT_EQ(buf.LineCount(), 20001u);
    EXPECT_EQ(buf.LineStart(12345), 12345u * piece.size());
    // Inserting in the middle after the growth moves the gap over text that was copied, not cleared.
    buf.Replace(5, 5, "ab\r\n");
    text.insert(5, "ab\r\n");
    EXPECT_EQ(buf.Text(0, 2000), text.substr(0, 2000));
    EXPECT_EQ(buf.Text(text.size() - 2000, text.size()), text.substr(text.size() - 2000));
    EXPECT_EQ(buf.LineCount(), 20002u);
}

// Pages that give up committing after a number of calls, as a system out of memory would: the
// system's where pages are in use from the start, else a heap block standing in for a reservation.
struct CRefusingPages {
    static inline const CTextPages* s_pSystem = nullptr;
    static inline int s_nCommitsLeft = 0;
    static constexpr std::size_t HEAP_ROOM = std::size_t{32} << 20;
    static void* Reserve(std::size_t n) { return s_pSystem ? s_pSystem->pfnReserve(n) : std::malloc(HEAP_ROOM); }
    static bool Commit(void* p, std::size_t n) {
        return s_nCommitsLeft-- > 0 && (s_pSystem ? s_pSystem->pfnCommit(p, n) : n <= HEAP_ROOM);
    }
    static void Release(void* p, std::size_t n) { s_pSystem ? s_pSystem->pfnRelease(p, n) : std::free(p); }
};

class CTextPagesHolder {
public:
    explicit CTextPagesHolder(const CTextPages* pPages) : m_pOld(TextPages()) { SetTextPages(pPages); }
    ~CTextPagesHolder() { SetTextPages(m_pOld); }
    CTextPagesHolder(const CTextPagesHolder&) = delete;
    CTextPagesHolder& operator=(const CTextPagesHolder&) = delete;

private:
    const CTextPages* m_pOld;
};

// A large text lies in pages of its own and grows where it lies: an insertion in the middle moves
// only what follows it. Pages refused on the way leave the text growing by copies, whole.
TEST(EditBuffer, ALargeTextGrowsInPlaceAndByCopyWhenPagesAreRefused) {
    CRefusingPages::s_pSystem = TextPages();
    static const CTextPages refusing{CRefusingPages::Reserve, CRefusingPages::Commit, CRefusingPages::Release};
    for (int nCommits : {1000, 3, 0}) {
        CTextPagesHolder pages(&refusing);
        CRefusingPages::s_nCommitsLeft = nCommits;
        CEditBuffer buf;
        std::string text, piece = "line of the log\r\n";
        for (int i = 0; text.size() < (std::size_t{6} << 20); ++i) {
            const std::string add = std::to_string(i) + piece;
            // Now and then in the middle, so the tail moves as the block grows.
            const std::size_t at = i % 1000 == 999 ? text.size() / 2 : text.size();
            buf.Replace(at, at, add);
            text.insert(at, add);
        }
        EXPECT_EQ(buf.InPages(), nCommits > 3) << nCommits;
        ASSERT_EQ(buf.Text(), text) << nCommits;
        const auto starts = ScanLineStarts(text);
        ASSERT_EQ(buf.LineCount(), starts.size());
        for (std::size_t l = 0; l < starts.size(); l += 997) EXPECT_EQ(buf.LineStart(l), starts[l]);
        EXPECT_EQ(buf.SetText(text), unsigned(CEditBuffer::EDIT_CHANGED));
        EXPECT_EQ(buf.Text(), text);
    }
}

} // namespace
