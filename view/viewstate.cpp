// The file view's caret, selection and scrolling, in 64-bit lines so logs of any length scroll exactly.
#include "view/viewstate.h"

#include <algorithm>

unsigned NavigationForKey(unsigned nKey, bool bCtrl) {
    switch (nKey) {
    case VIEWKEY_PRIOR: return bCtrl ? UM_PAGELEFT : UM_PAGEUP;
    case VIEWKEY_NEXT: return bCtrl ? UM_PAGERIGHT : UM_PAGEDOWN;
    case VIEWKEY_END: return bCtrl ? UM_FILEEND : UM_LINEEND;
    case VIEWKEY_HOME: return bCtrl ? UM_FILESTART : UM_LINESTART;
    case VIEWKEY_LEFT: return UM_CHARLEFT;
    case VIEWKEY_UP: return bCtrl ? UM_SCROLLUP : UM_LINEUP;
    case VIEWKEY_RIGHT: return UM_CHARRIGHT;
    case VIEWKEY_DOWN: return bCtrl ? UM_SCROLLDOWN : UM_LINEDOWN;
    default: return 0;
    }
}

// Both sizes are kept at least 1, so the divisions in Resize and PointToPosition never divide by
// zero; the text starts one character width in, which leaves a margin where a click snaps to the
// first column.
void CViewState::SetMetrics(int nCharWidth, int nLineHeight) {
    m_nCharWidth = std::max(nCharWidth, 1);
    m_nLineHeight = std::max(nLineHeight, 1);
    m_nTextLeft = m_nCharWidth;
    m_nTextTop = 0;
}

// Only whole cells count: with width 805 and 8-pixel characters the view has (805 - 8) / 8 = 99
// columns. m_nTextBottom ends at the last whole line, so a partly shown line below it counts as
// outside the text.
void CViewState::Resize(int nWidth, int nHeight) {
    m_nVisibleColumns = std::max((nWidth - m_nTextLeft) / m_nCharWidth, 0);
    m_nVisibleLines = std::max((nHeight - m_nTextTop) / m_nLineHeight, 0);
    m_nTextRight = nWidth;
    m_nTextBottom = m_nTextTop + m_nVisibleLines * m_nLineHeight;
}

// Maps the top line to thousandths of the record count, for example top 2500 of 10000 records
// gives 250; an empty file gives 0 rather than dividing by zero.
int CViewState::VThumb() const {
    std::int64_t n = m_text.RecordCount();
    if (n <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(m_nTopLine * VIEW_SCROLL_RANGE / n, VIEW_SCROLL_RANGE));
}

// A page is one line less than the visible lines (30 visible gives 29), so one line of the old
// screen stays in sight.
bool CViewState::VScroll(ViewScroll code, std::int64_t nPosition) {
    std::int64_t n = Records(), nPage = std::max(m_nVisibleLines - 1, 1);
    std::int64_t nTop = m_nTopLine;
    switch (code) {
    case ViewScroll::lineUp: nTop -= 1; break;
    case ViewScroll::lineDown: nTop += 1; break;
    case ViewScroll::pageUp: nTop -= nPage; break;
    case ViewScroll::pageDown: nTop += nPage; break;
    case ViewScroll::thumbPosition:
        nTop = n * std::clamp<std::int64_t>(nPosition, 0, VIEW_SCROLL_RANGE) / VIEW_SCROLL_RANGE;
        break;
    // Dragging the thumb does not scroll; only its final position does.
    case ViewScroll::thumbTrack: return false;
    case ViewScroll::top: nTop = 0; break;
    case ViewScroll::bottom: nTop = n - m_nVisibleLines + 1; break;
    }
    nTop = std::clamp<std::int64_t>(nTop, 0, std::max<std::int64_t>(n - 1, 0));
    if (nTop == m_nTopLine) return false;
    m_nTopLine = nTop;
    m_bRepaint = true;
    return true;
}

bool CViewState::HScroll(ViewScroll code, std::int32_t nPosition) {
    std::int64_t nLeft = m_nLeftColumn;
    switch (code) {
    case ViewScroll::lineUp: nLeft -= 1; break;
    case ViewScroll::lineDown: nLeft += 1; break;
    case ViewScroll::pageUp: nLeft -= VIEW_PAGE_COLUMNS; break;
    case ViewScroll::pageDown: nLeft += VIEW_PAGE_COLUMNS; break;
    case ViewScroll::thumbPosition: nLeft = nPosition; break;
    case ViewScroll::thumbTrack: return false;
    case ViewScroll::top: nLeft = 0; break;
    case ViewScroll::bottom:
        // Scrolls far enough that the caret line's last cell plus one more shows; the clamp below
        // then keeps the result within m_nColumnLimit.
        nLeft = static_cast<std::int64_t>(m_text.DisplayWidth(m_caret.m_nLine)) - m_nVisibleColumns + 1;
        break;
    }
    nLeft = std::clamp<std::int64_t>(nLeft, 0, std::max(m_nColumnLimit, 0));
    if (nLeft == m_nLeftColumn) return false;
    m_nLeftColumn = static_cast<std::int32_t>(nLeft);
    m_bRepaint = true;
    return true;
}

void CViewState::BringCaretLineIntoView(bool bCentre) {
    std::int64_t nLine = m_caret.m_nLine, nTop = m_nTopLine;
    bool bOutside = nLine < nTop || nLine >= nTop + m_nVisibleLines;
    if (bOutside && bCentre)
        nTop = nLine - m_nVisibleLines / 2;
    else if (nLine < nTop)
        nTop = nLine;
    else if (nLine >= nTop + m_nVisibleLines)
        nTop = nLine - m_nVisibleLines + 1;
    nTop = std::max<std::int64_t>(nTop, 0);
    if (nTop != m_nTopLine) {
        m_nTopLine = nTop;
        m_bRepaint = true;
    }
}

bool CViewState::KeepCaretColumnInView() {
    std::int32_t nLeftmost = m_caret.m_nDisp, nRightmost = m_caret.m_nDisp;
    // A selection within one line that fits in the width is kept wholly in sight; otherwise only
    // the caret is kept in sight.
    if (m_anchor.m_nLine == m_caret.m_nLine && std::abs(m_anchor.m_nDisp - m_caret.m_nDisp) < m_nVisibleColumns) {
        nLeftmost = std::min(m_anchor.m_nDisp, m_caret.m_nDisp);
        nRightmost = std::max(m_anchor.m_nDisp, m_caret.m_nDisp);
    }
    std::int32_t nLeft = m_nLeftColumn;
    // Example: 80 visible columns, left column 0, caret at cell 100 gives left column 21.
    if (nLeftmost < nLeft)
        nLeft = nLeftmost;
    else if (nRightmost >= nLeft + m_nVisibleColumns)
        nLeft = nRightmost - m_nVisibleColumns + 1;
    nLeft = std::max(nLeft, 0);
    if (nLeft == m_nLeftColumn) return false;
    m_nLeftColumn = nLeft;
    m_bRepaint = true;
    return true;
}

bool CViewState::IsCaretVisible() const {
    return m_caret.m_nLine >= m_nTopLine && m_caret.m_nLine < m_nTopLine + m_nVisibleLines &&
           m_caret.m_nDisp >= m_nLeftColumn && m_caret.m_nDisp < m_nLeftColumn + m_nVisibleColumns;
}

// The caret may reach line n, the empty line after the last record. m_previous records only jumps:
// to the file start or end here, and GotoPosition.
void CViewState::Navigate(unsigned nMessage) {
    std::int64_t n = Records();
    CViewPos& c = m_caret;
    switch (nMessage) {
    case UM_FILESTART:
    case UM_FILEEND:
        m_previous = c;
        c = CViewPos{nMessage == UM_FILESTART ? 0 : n, 0, 0};
        Convert();
        HScroll(ViewScroll::top);
        VScroll(nMessage == UM_FILESTART ? ViewScroll::top : ViewScroll::bottom);
        break;
    case UM_LINESTART:
        c.m_nChar = c.m_nDisp = 0;
        Convert();
        HScroll(ViewScroll::top);
        break;
    case UM_LINEEND:
        // Sets both columns directly instead of calling Convert, and scrolls sideways only when
        // the line end is out of sight.
        c.m_nChar = m_text.RecordLength(c.m_nLine);
        c.m_nDisp = m_text.DisplayWidth(c.m_nLine);
        if (!IsCaretVisible()) HScroll(ViewScroll::bottom);
        break;
    case UM_PAGEUP:
    case UM_PAGEDOWN: {
        // A caret that is off screen first moves to the top line, so the page counts from what is
        // shown.
        if (c.m_nLine < m_nTopLine || c.m_nLine >= m_nTopLine + m_nVisibleLines) c.m_nLine = m_nTopLine;
        std::int64_t nPage = std::max(m_nVisibleLines - 1, 1);
        c.m_nLine = std::clamp<std::int64_t>(c.m_nLine + (nMessage == UM_PAGEUP ? -nPage : nPage), 0, n);
        Convert();
        VScroll(nMessage == UM_PAGEUP ? ViewScroll::pageUp : ViewScroll::pageDown);
        // When VScroll clamps near the end of the file, this scrolls the caret line back into
        // sight.
        BringCaretLineIntoView(false); // a short file's last page
        break;
    }
    case UM_PAGELEFT:
        c.m_nChar -= VIEW_PAGE_COLUMNS;
        // Going past the line start lands on column 0 without a conversion.
        if (c.m_nChar < 0)
            c.m_nChar = c.m_nDisp = 0;
        else
            Convert();
        HScroll(ViewScroll::pageUp);
        KeepCaretColumnInView();
        break;
    case UM_PAGERIGHT:
        c.m_nChar += VIEW_PAGE_COLUMNS;
        Convert();
        HScroll(ViewScroll::pageDown);
        KeepCaretColumnInView();
        break;
    // The view scrolls one line while the caret stays put, unless the caret would leave the top,
    // in which case it is moved onto the new top line.
    case UM_SCROLLDOWN:
        BringCaretLineIntoView(false);
        VScroll(ViewScroll::lineDown);
        if (c.m_nLine < m_nTopLine) {
            c.m_nLine = m_nTopLine;
            Convert();
            KeepCaretColumnInView();
        }
        break;
    case UM_SCROLLUP:
        BringCaretLineIntoView(false);
        VScroll(ViewScroll::lineUp);
        if (c.m_nLine >= m_nTopLine + m_nVisibleLines) {
            c.m_nLine = std::min<std::int64_t>(m_nTopLine + m_nVisibleLines - 1, n);
            Convert();
            KeepCaretColumnInView();
        }
        break;
    case UM_LINEUP:
    case UM_LINEDOWN:
        BringCaretLineIntoView(false);
        // The caret keeps its character column; Convert limits it to the new line's length.
        c.m_nLine = std::clamp<std::int64_t>(c.m_nLine + (nMessage == UM_LINEUP ? -1 : 1), 0, n);
        Convert();
        BringCaretLineIntoView(false);
        KeepCaretColumnInView();
        break;
    case UM_CHARLEFT:
        BringCaretLineIntoView(false);
        c.m_nChar = c.m_nChar > 0 ? m_text.StepChar(c.m_nLine, c.m_nChar, -1) : -1;
        if (c.m_nChar < 0) {
            c.m_nChar = c.m_nLine > 0 ? m_text.RecordLength(c.m_nLine - 1) : 0;
            Navigate(UM_LINEUP);
            return;
        }
        Convert();
        KeepCaretColumnInView();
        break;
    case UM_CHARRIGHT:
        BringCaretLineIntoView(false);
        c.m_nChar = m_text.StepChar(c.m_nLine, c.m_nChar, 1);
        // Stepping past the line end moves the caret to column 0 of the next line. On line n the
        // caret stays at column 0.
        if (c.m_nChar > m_text.RecordLength(c.m_nLine)) {
            c.m_nChar = 0;
            if (c.m_nLine < n) {
                Navigate(UM_LINEDOWN);
                return;
            }
        }
        Convert();
        KeepCaretColumnInView();
        break;
    default: break;
    }
}

CViewState::CKeyMove CViewState::KeyDown(unsigned nKey, bool bCtrl, bool bShift,
                                         const std::function<void(unsigned)>& navigate) {
    CKeyMove move;
    unsigned nMessage = NavigationForKey(nKey, bCtrl);
    // A key that is not a navigation key returns the move with every field false.
    if (nMessage == 0) return move;
    move.m_bNavigation = true;
    // Without Shift, the old selection's lines are reported so their highlight is repainted away.
    if (!bShift && HasSelection()) move = {true, true, m_anchor.m_nLine, m_caret.m_nLine}; // the highlight goes
    CViewPos before = m_caret;
    if (navigate)
        navigate(nMessage);
    else
        Navigate(nMessage);
    if (!bShift)
        m_anchor = m_caret;
    else if (!before.SamePlace(m_caret))
        move = {true, true, before.m_nLine, m_caret.m_nLine}; // the selection grew or shrank by these
    return move;
}

void CViewState::GotoPosition(std::int64_t nLine, std::int32_t nColumn) {
    m_previous = m_caret;
    // nColumn is taken as a character column, which Convert limits. The goto clears the selection
    // and always repaints.
    m_caret = CViewPos{std::clamp<std::int64_t>(nLine, 0, Records()), std::max(nColumn, 0), 0};
    Convert();
    BringCaretLineIntoView(true);
    KeepCaretColumnInView();
    m_anchor = m_caret;
    m_bRepaint = true;
}

bool CViewState::PointToPosition(int x, int y, CViewPos& pos) {
    // A point in the left margin counts as the first column.
    if (x >= 0 && x < m_nTextLeft) x = m_nTextLeft;
    if (x < m_nTextLeft || x >= m_nTextRight || y < m_nTextTop || y >= m_nTextBottom) return false;
    pos.m_nLine = std::min<std::int64_t>((y - m_nTextTop) / m_nLineHeight + m_nTopLine, Records());
    // Rounds to the nearest column boundary: with 8-pixel cells and an 8-pixel margin, x = 21
    // gives (13 + 4) / 8 = 2.
    pos.m_nDisp = (x - m_nTextLeft + m_nCharWidth / 2) / m_nCharWidth + m_nLeftColumn;
    m_text.DispToChar(pos);
    return true;
}

CViewState::CAutoScroll CViewState::AutoScrollFor(int x, int y) const {
    CAutoScroll scroll;
    int nBeyond = 0;
    // The vertical edges are tested first. Scrolling is fast when the mouse is more than one cell
    // beyond the edge: with 16-pixel lines, 20 pixels below the bottom is fast.
    if (y >= m_nTextBottom) {
        scroll = {true, ViewScroll::lineDown, true, 0};
        nBeyond = y - m_nTextBottom + 1 > m_nLineHeight;
    } else if (y < m_nTextTop) {
        scroll = {true, ViewScroll::lineUp, true, 0};
        nBeyond = m_nTextTop - y > m_nLineHeight;
    } else if (x >= m_nTextRight) {
        scroll = {true, ViewScroll::lineDown, false, 0};
        nBeyond = x - m_nTextRight + 1 > m_nCharWidth;
    } else if (x < 0) {
        scroll = {true, ViewScroll::lineUp, false, 0};
        nBeyond = -x > m_nCharWidth;
    } else {
        return scroll;
    }
    scroll.m_nInterval = nBeyond ? VIEW_AUTOSCROLL_FAST : VIEW_AUTOSCROLL_SLOW;
    return scroll;
}

void CViewState::AutoScrollStep(const CAutoScroll& scroll) {
    if (!scroll.m_bActive) return;
    if (!scroll.m_bVertical) {
        HScroll(scroll.m_code);
        return;
    }
    VScroll(scroll.m_code);
    // After a vertical step the caret moves to the newly shown edge line. It keeps its display
    // cell, and DispToChar finds the character there.
    std::int32_t nDisp = m_caret.m_nDisp;
    m_caret.m_nLine = scroll.m_code == ViewScroll::lineUp
                          ? m_nTopLine
                          : std::min<std::int64_t>(m_nTopLine + m_nVisibleLines - 1, Records());
    m_caret.m_nDisp = nDisp;
    m_text.DispToChar(m_caret);
}

int CViewState::SelectionKind() const {
    if (!HasSelection()) return 0;
    return m_anchor.m_nLine == m_caret.m_nLine ? 1 : 2;
}
