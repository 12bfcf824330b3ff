// The file view's state: navigation, scroll and thumb arithmetic in 64 bits, mouse positions, auto-scroll.
#include "view/viewstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines with tabs every 4 columns; lines past the vector are empty, so the count can be huge.
class CFakeText : public CViewText {
public:
    std::vector<std::string> m_lines;
    // The count is kept apart from the vector, so RecordCount can be far larger than the text
    // stored.
    std::int64_t m_nCount = 0;
    // Lines outside the vector read as one static empty string, so a count of billions costs no
    // storage.
    const std::string& Text(std::int64_t n) {
        static const std::string empty;
        return n >= 0 && n < static_cast<std::int64_t>(m_lines.size()) ? m_lines[static_cast<std::size_t>(n)] : empty;
    }
    std::int64_t RecordCount() override { return m_nCount; }
    std::int32_t RecordLength(std::int64_t n) override { return static_cast<std::int32_t>(Text(n).size()); }
    // The width is the cell of the line's end, found by CharToDisp.
    std::int32_t DisplayWidth(std::int64_t n) override {
        CViewPos pos{n, RecordLength(n), 0};
        CharToDisp(pos);
        return pos.m_nDisp;
    }
    // The character is clamped to the line, then cells are summed, with a tab running to the next
    // multiple of 4. For "a\tb", character 2 gives 1 + (4 - 1 % 4) = 4.
    void CharToDisp(CViewPos& pos) override {
        const std::string& s = Text(pos.m_nLine);
        pos.m_nChar = std::min(pos.m_nChar, static_cast<std::int32_t>(s.size()));
        pos.m_nDisp = 0;
        for (std::int32_t i = 0; i < pos.m_nChar; ++i) pos.m_nDisp += s[static_cast<std::size_t>(i)] == '\t' ? 4 - pos.m_nDisp % 4 : 1;
    }
    // The walk stops once it reaches or passes the target. So in "a\tb" a target of 2 lands after
    // the tab, at character 2, cell 4. A target past the end stops at the line's end.
    void DispToChar(CViewPos& pos) override {
        const std::string& s = Text(pos.m_nLine);
        std::int32_t nTarget = pos.m_nDisp, nChar = 0, nDisp = 0;
        while (nDisp < nTarget && nChar < static_cast<std::int32_t>(s.size()))
            nDisp += s[static_cast<std::size_t>(nChar++)] == '\t' ? 4 - nDisp % 4 : 1;
        pos.m_nChar = nChar;
        pos.m_nDisp = nDisp;
    }
};

struct CView {
    CFakeText text;
    // text is declared before state, so the reference state keeps is to an object already built.
    CViewState state{text};
    // 80 columns and 20 lines of 8 x 16 pixels.
    explicit CView(std::vector<std::string> lines, std::int64_t nCount = -1) {
        text.m_lines = std::move(lines);
        // A negative count means the number of lines given.
        text.m_nCount = nCount < 0 ? static_cast<std::int64_t>(text.m_lines.size()) : nCount;
        state.SetMetrics(8, 16);
        // The width is 80 cells of 8 pixels plus 8 more. PointToPosition below treats the pixel
        // left of x = 8 as column 0.
        state.Resize(8 + 80 * 8, 20 * 16);
        state.m_nColumnLimit = 32768;
    }
};

std::vector<std::string> Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

} // namespace

// Thumb and top line in thousandths, exact in 64 bits for logs of tens of millions of lines and more.
TEST(ViewState, VerticalThumbArithmetic) {
    struct {
        std::int64_t nLines;
        int nThumb;
        std::int64_t nTop;
        int nWantThumb; // where the bar shows that top line
    } const cases[] = {
        {100000, 500, 50000, 500},
        {50'000'000, 999, 49'950'000, 999},
        {50'000'000, 1, 50'000, 1},
        {3'000'000'000, 1000, 2'999'999'999, 999}, // clamped to the last line, which is not quite the end
        {7, 500, 3, 428},                          // 3 of 7 lines is 428 thousandths
        {7, 1000, 6, 857},
        {1, 700, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nLines);
        CView v({}, c.nLines);
        // VScroll returns whether the top line changed, and every view starts at top 0.
        EXPECT_EQ(v.state.VScroll(ViewScroll::thumbPosition, c.nThumb), c.nTop != 0);
        EXPECT_EQ(v.state.m_nTopLine, c.nTop);
        EXPECT_EQ(v.state.VThumb(), c.nWantThumb);
        EXPECT_FALSE(v.state.VScroll(ViewScroll::thumbTrack, 0)); // no live tracking
    }
    CView v({}, 50'000'000);
    v.state.VScroll(ViewScroll::bottom);
    // The last page ends on the line after the last: 49,999,981 + 19 = 50,000,000.
    EXPECT_EQ(v.state.m_nTopLine, 50'000'000 - 20 + 1);
    EXPECT_EQ(v.state.VThumb(), 999);
    CView empty({});
    EXPECT_FALSE(empty.state.VScroll(ViewScroll::bottom));
    EXPECT_EQ(empty.state.VThumb(), 0);
}

TEST(ViewState, Navigation) {
    std::vector<std::string> lines = Numbered(100);
    lines[4] = "four";
    lines[5] = "a\tb";
    lines[6] = std::string(1000, 'w'); // past column 255
    struct {
        const char* name;
        std::int64_t nLine;
        std::int32_t nChar;
        std::int64_t nTop;
        unsigned nMessage;
        std::int64_t nWantLine;
        std::int32_t nWantChar, nWantDisp;
        std::int64_t nWantTop;
        std::int32_t nWantLeft;
    } const cases[] = {
        {"right at the end goes down", 4, 4, 0, UM_CHARRIGHT, 5, 0, 0, 0, 0},
        {"left at column 0 goes up", 5, 0, 0, UM_CHARLEFT, 4, 4, 4, 0, 0},
        {"right over a tab", 5, 1, 0, UM_CHARRIGHT, 5, 2, 4, 0, 0},
        {"left on line 0", 0, 0, 0, UM_CHARLEFT, 0, 0, 0, 0, 0},
        {"file end", 50, 3, 40, UM_FILEEND, 100, 0, 0, 81, 0},
        {"file start", 50, 3, 40, UM_FILESTART, 0, 0, 0, 0, 0},
        {"page down", 0, 0, 0, UM_PAGEDOWN, 19, 0, 0, 19, 0},
        {"page up from a hidden caret", 90, 0, 40, UM_PAGEUP, 21, 0, 0, 21, 0},
        {"line down at the bottom scrolls", 19, 2, 0, UM_LINEDOWN, 20, 2, 2, 1, 0},
        {"line down on the empty last line", 100, 0, 81, UM_LINEDOWN, 100, 0, 0, 81, 0},
        {"line end past column 255", 6, 0, 0, UM_LINEEND, 6, 1000, 1000, 0, 921},
        {"scroll down moves a caret left above", 10, 0, 10, UM_SCROLLDOWN, 11, 0, 0, 11, 0},
        {"scroll up keeps the caret in the window", 29, 0, 10, UM_SCROLLUP, 28, 0, 0, 9, 0},
        {"line up out of a hidden place", 70, 0, 0, UM_LINEUP, 69, 0, 0, 51, 0},
        {"page right", 6, 990, 0, UM_PAGERIGHT, 6, 1000, 1000, 0, 921},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CView v(lines);
        v.state.m_caret = {c.nLine, c.nChar, 0};
        // Fills in the display column of the starting caret from its character.
        v.text.CharToDisp(v.state.m_caret);
        v.state.m_nTopLine = c.nTop;
        v.state.Navigate(c.nMessage);
        EXPECT_EQ(v.state.m_caret.m_nLine, c.nWantLine);
        EXPECT_EQ(v.state.m_caret.m_nChar, c.nWantChar);
        EXPECT_EQ(v.state.m_caret.m_nDisp, c.nWantDisp);
        EXPECT_EQ(v.state.m_nTopLine, c.nWantTop);
        EXPECT_EQ(v.state.m_nLeftColumn, c.nWantLeft);
        EXPECT_TRUE(v.state.IsCaretVisible());
    }
}

TEST(ViewState, KeysAndSelection) {
    CView v(Numbered(30));
    v.state.m_caret = v.state.m_anchor = {3, 2, 2};
    // KeyDown takes the key, Ctrl and Shift. m_nFrom and m_nTo are the lines whose highlight
    // changed.
    CViewState::CKeyMove move = v.state.KeyDown(VIEWKEY_DOWN, false, true);
    EXPECT_TRUE(move.m_bNavigation);
    EXPECT_TRUE(move.m_bRepaint);
    EXPECT_EQ(move.m_nFrom, 3);
    EXPECT_EQ(move.m_nTo, 4) << "the line the selection grew by";
    move = v.state.KeyDown(VIEWKEY_DOWN, false, true);
    EXPECT_EQ(move.m_nFrom, 4);
    EXPECT_EQ(move.m_nTo, 5);
    EXPECT_EQ(v.state.m_anchor.m_nLine, 3);
    EXPECT_EQ(v.state.m_caret.m_nLine, 5);
    EXPECT_EQ(v.state.m_caret.m_nChar, 2);
    EXPECT_EQ(v.state.SelectionKind(), 2);
    move = v.state.KeyDown(VIEWKEY_UP, false, true);
    EXPECT_EQ(v.state.m_anchor.m_nLine, 3);
    EXPECT_EQ(v.state.m_caret.m_nLine, 4) << "Shift+Up shrinks the selection, the anchor stays";
    EXPECT_EQ(move.m_nFrom, 5);
    EXPECT_EQ(move.m_nTo, 4);

    move = v.state.KeyDown(VIEWKEY_DOWN, false, false);
    EXPECT_FALSE(v.state.HasSelection());
    EXPECT_TRUE(move.m_bRepaint);
    EXPECT_EQ(move.m_nFrom, 3) << "the old highlight, anchor to caret, is repainted away";
    EXPECT_EQ(move.m_nTo, 4);
    move = v.state.KeyDown(VIEWKEY_DOWN, false, false);
    EXPECT_FALSE(move.m_bRepaint) << "no selection, no highlight to change";
    move = v.state.KeyDown(VIEWKEY_DOWN, false, true);
    EXPECT_TRUE(move.m_bRepaint);
    move = v.state.KeyDown(VIEWKEY_RIGHT, true, true);
    EXPECT_EQ(v.state.m_anchor.m_nLine, 6);
    EXPECT_EQ(v.state.m_caret.m_nChar, 3) << "Ctrl+Right moves a character, extending with Shift";
    EXPECT_FALSE(v.state.KeyDown('A', false, false).m_bNavigation);

    // The window carries the move out itself (a derived view's Home is its own); the rule around it stays.
    v.state.m_caret = v.state.m_anchor = {2, 4, 4};
    std::vector<unsigned> sent;
    // The callback does the move instead of KeyDown. It puts the caret at 1, and the anchor stays
    // at 4 because Shift was held.
    move = v.state.KeyDown(VIEWKEY_HOME, false, true, [&](unsigned nMessage) {
        sent.push_back(nMessage);
        v.state.m_caret.m_nChar = v.state.m_caret.m_nDisp = 1;
    });
    EXPECT_EQ(sent, std::vector<unsigned>{UM_LINESTART});
    EXPECT_EQ(v.state.m_anchor.m_nChar, 4);
    EXPECT_EQ(v.state.m_caret.m_nChar, 1);
    EXPECT_TRUE(move.m_bRepaint);
    struct {
        unsigned nKey;
        bool bCtrl;
        unsigned nMessage;
    } const keys[] = {
        {VIEWKEY_PRIOR, false, UM_PAGEUP},     {VIEWKEY_PRIOR, true, UM_PAGELEFT},  {VIEWKEY_NEXT, true, UM_PAGERIGHT},
        {VIEWKEY_END, false, UM_LINEEND},      {VIEWKEY_END, true, UM_FILEEND},     {VIEWKEY_HOME, true, UM_FILESTART},
        {VIEWKEY_LEFT, true, UM_CHARLEFT},     {VIEWKEY_UP, true, UM_SCROLLUP},     {VIEWKEY_DOWN, true, UM_SCROLLDOWN},
    };
    for (const auto& k : keys) EXPECT_EQ(NavigationForKey(k.nKey, k.bCtrl), k.nMessage) << k.nKey << k.bCtrl;
}

TEST(ViewState, PointToPositionAndAutoScroll) {
    CView v({"ab\tcd", "x"});
    v.state.m_nLeftColumn = 0;
    CViewPos pos;
    // x = 21 is 13 pixels into the text. Cell 1 covers 8-15, and 13 is past its middle, so the
    // result is the border after it, character 2.
    ASSERT_TRUE(v.state.PointToPosition(8 + 1 * 8 + 5, 3, pos)); // nearer the border after cell 1
    EXPECT_EQ(pos.m_nLine, 0);
    EXPECT_EQ(pos.m_nChar, 2);
    // Pixel 24 is cell 3, inside the tab's cells 2-3.
    ASSERT_TRUE(v.state.PointToPosition(8 + 3 * 8, 3, pos)); // inside the tab's cells: after the tab
    EXPECT_EQ(pos.m_nChar, 3);
    EXPECT_EQ(pos.m_nDisp, 4);
    ASSERT_TRUE(v.state.PointToPosition(2, 16 * 9, pos)); // left margin counts as column 0; below the lines: the last place
    EXPECT_EQ(pos.m_nLine, 2);
    EXPECT_EQ(pos.m_nChar, 0);
    // y = 320 is the first row below the 20 visible rows.
    EXPECT_FALSE(v.state.PointToPosition(20, 20 * 16, pos));

    struct {
        int x, y;
        bool bVertical;
        ViewScroll code;
        int nInterval;
    } const drags[] = {
        {100, 20 * 16 + 4, true, ViewScroll::lineDown, VIEW_AUTOSCROLL_SLOW}, // 5 pixels below
        {100, 23 * 16, true, ViewScroll::lineDown, VIEW_AUTOSCROLL_FAST},     // 3 lines below
        {100, -3, true, ViewScroll::lineUp, VIEW_AUTOSCROLL_SLOW},
        {8 + 80 * 8 + 20, 50, false, ViewScroll::lineDown, VIEW_AUTOSCROLL_FAST},
        {-2, 50, false, ViewScroll::lineUp, VIEW_AUTOSCROLL_SLOW},
    };
    for (const auto& d : drags) {
        CViewState::CAutoScroll s = v.state.AutoScrollFor(d.x, d.y);
        EXPECT_TRUE(s.m_bActive) << d.x << "," << d.y;
        EXPECT_EQ(s.m_bVertical, d.bVertical) << d.x << "," << d.y;
        EXPECT_EQ(s.m_code, d.code) << d.x << "," << d.y;
        EXPECT_EQ(s.m_nInterval, d.nInterval) << d.x << "," << d.y;
    }
    EXPECT_FALSE(v.state.AutoScrollFor(100, 50).m_bActive);

    CView big(Numbered(100));
    big.state.m_caret = {19, 0, 3};
    // A drag one row below the bottom scrolls the top from 0 to 1 and moves the caret from 19 to
    // 20. The character is worked out again from display column 3.
    big.state.AutoScrollStep(big.state.AutoScrollFor(100, 21 * 16));
    EXPECT_EQ(big.state.m_nTopLine, 1);
    EXPECT_EQ(big.state.m_caret.m_nLine, 20);
    EXPECT_EQ(big.state.m_caret.m_nChar, 3); // keeps its display column
}

TEST(ViewState, GotoCentresAndRemembersWhereItCameFrom) {
    CView v(Numbered(5000));
    v.state.m_caret = {7, 1, 1};
    v.state.GotoPosition(1000, 3);
    EXPECT_EQ(v.state.m_nTopLine, 990);
    EXPECT_EQ(v.state.m_caret.m_nLine, 1000);
    EXPECT_EQ(v.state.m_caret.m_nChar, 3);
    EXPECT_FALSE(v.state.HasSelection());
    EXPECT_EQ(v.state.m_previous.m_nLine, 7);
    // 1005 lies within 990 to 1009.
    v.state.GotoPosition(1005, 0); // already in view: nothing scrolls
    EXPECT_EQ(v.state.m_nTopLine, 990);
    v.state.GotoPosition(3, 0);
    EXPECT_EQ(v.state.m_nTopLine, 0);
    v.state.GotoPosition(99999, 0);
    // A line past the end is clamped to 5000, the place after the last line.
    EXPECT_EQ(v.state.m_caret.m_nLine, 5000);
}
