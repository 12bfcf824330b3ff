// The read-only file view base: caret, selection, scrolling and painting of rows.
#include "view/fileview.h"
#include "core/messages.h"
#include "framework/exceptions.h"
#include "resources/resource.h"
#include "ui/fileio.h"

#include <algorithm>

namespace {

// The keys a view ignores without a signal.
bool IsQuietKey(UINT nKey) {
    // The modifier and lock keys, and Escape, which reach OnKeyDown without moving anything; any
    // other key that is not a navigation key beeps.
    switch (nKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_ESCAPE:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

// Maps a Windows scroll-bar code to the view's own scroll kind, so that CViewState needs no
// Windows constants.
ViewScroll ScrollCode(UINT nCode) {
    switch (nCode) {
    case SB_LINEUP: return ViewScroll::lineUp;
    case SB_LINEDOWN: return ViewScroll::lineDown;
    case SB_PAGEUP: return ViewScroll::pageUp;
    case SB_PAGEDOWN: return ViewScroll::pageDown;
    case SB_THUMBPOSITION: return ViewScroll::thumbPosition;
    case SB_TOP: return ViewScroll::top;
    case SB_BOTTOM: return ViewScroll::bottom;
    default: return ViewScroll::thumbTrack; // tracking and the end of a scroll move nothing
    }
}
} // namespace

// A non-empty path marks the child as a file window rather than an untitled one, and keeps the
// folder part of the path.
CFileView::CFileView(CWinHost& host, unsigned nOptions, std::string strPath)
    : CQxChild(host, nOptions), m_strPath(std::move(strPath)) {
    if (!m_strPath.empty()) {
        m_nFlags &= ~CHILD_UNTITLED;
        m_nFlags |= CHILD_FILE_WINDOW;
        std::size_t nSlash = m_strPath.find_last_of('\\');
        // A slash at index 2 is the one after a drive letter, so the slash is kept: "c:\a.txt"
        // gives "c:\", while "c:\dir\a.txt" gives "c:\dir".
        if (nSlash != std::string::npos) m_strDirectory = m_strPath.substr(0, nSlash == 2 ? 3 : nSlash);
    }
}

CFileView::~CFileView() = default;

bool CFileView::CreateView(int nIconId, const char* pszClass) {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    if (!RegisterWindowClass(pszClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                             ::LoadIconA(hInstance, MAKEINTRESOURCEA(nIconId)),
                             reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)))
        return false;
    // When children are arranged maximized, the window is created maximized and the MDI client's
    // own scroll bars are hidden, because the view scrolls itself.
    bool bMax = m_host.Settings().m_nArrange == ARRANGE_MAXIMIZED;
    CMdiFrame& frame = m_host.Frame();
    if (!Create(&frame, pszClass, m_strPath.c_str(), bMax ? WS_MAXIMIZE : 0)) return false;
    if (bMax) ::ShowScrollBar(frame.m_hWndMDIClient, SB_BOTH, FALSE);
    return true;
}

void CFileView::AttachFile(std::unique_ptr<CRecordFile> pFile, std::int32_t nColumnLimit) {
    m_pFile = std::move(pFile);
    m_view.m_nColumnLimit = nColumnLimit;
    // All three positions go back to the file start; CharToDisp then works out the caret's display
    // column, and the anchor copies it so the two agree and there is no selection.
    m_view.m_caret = m_view.m_anchor = m_view.m_previous = CViewPos{};
    CharToDisp(m_view.m_caret);
    m_view.m_anchor = m_view.m_caret;
    UpdateScrollBars();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    PlaceCaret();
    ShowFileInfo();
}

void CFileView::MeasureFont() {
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, GetFont());
    TEXTMETRICA tm{};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_hWnd, hdc);
    // A row's height includes the font's external leading, so lines do not touch; Resize then
    // works out the visible rows and columns from the client area.
    m_view.SetMetrics(tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_view.Resize(rc.right, rc.bottom);
}

void CFileView::ShowScrollBars() {
    ::ShowScrollBar(m_hWnd, SB_HORZ, (m_nFlags & CHILD_HSCROLL) != 0);
    ::ShowScrollBar(m_hWnd, SB_VERT, (m_nFlags & CHILD_VSCROLL) != 0);
    UpdateScrollBars();
}

void CFileView::UpdateScrollBars() {
    if (m_nFlags & CHILD_VSCROLL) {
        ::SetScrollRange(m_hWnd, SB_VERT, 0, VIEW_SCROLL_RANGE, FALSE);
        ::SetScrollPos(m_hWnd, SB_VERT, m_view.VThumb(), TRUE);
    }
    if (m_nFlags & CHILD_HSCROLL) {
        // The horizontal range ends at the last allowed column; a limit of 0 still gives the range
        // 0 to 0 rather than a negative end.
        std::int32_t nLast = std::max(m_view.m_nColumnLimit - 1, 0);
        ::SetScrollRange(m_hWnd, SB_HORZ, 0, nLast, FALSE);
        ::SetScrollPos(m_hWnd, SB_HORZ, std::min(m_view.m_nLeftColumn, nLast), TRUE);
    }
}

void CFileView::ApplyView() {
    // Does nothing unless the view state flagged a change, and clears the flag so one change
    // repaints the window once.
    if (!m_view.m_bRepaint) return;
    m_view.m_bRepaint = false;
    UpdateScrollBars();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFileView::ReportPosition() {
    m_host.SetCaretPosition(static_cast<std::int64_t>(m_view.m_caret.m_nLine + 1),
                            static_cast<int>(m_view.m_caret.m_nChar + 1));
}

void CFileView::PlaceCaret(bool bAlwaysReport) {
    // A caret in sight is moved and shown only while the window has focus, but it is reported
    // either way; a caret scrolled out of sight is hidden once and reported only when asked.
    if (m_view.IsCaretVisible()) {
        if (m_bFocused) {
            ::SetCaretPos(m_view.CaretX(), m_view.CaretY());
            ShowCaretNow();
        }
        ReportPosition();
        return;
    }
    if (m_bFocused && !m_bCaretHidden) {
        ::HideCaret(m_hWnd);
        m_bCaretHidden = true;
    }
    if (bAlwaysReport) ReportPosition();
}

// Guards ShowCaret with the flag, because Windows counts hides and shows and a second show would
// not balance them.
void CFileView::ShowCaretNow() {
    if (m_bCaretHidden) {
        ::ShowCaret(m_hWnd);
        m_bCaretHidden = false;
    }
}

void CFileView::RepaintLines(std::int64_t nFrom, std::int64_t nTo) {
    if (nFrom > nTo) std::swap(nFrom, nTo);
    std::int64_t nTop = m_view.m_nTopLine, nRows = m_view.m_nVisibleLines;
    nFrom = std::max(nFrom, nTop);
    nTo = std::min(nTo, nTop + nRows);
    if (nFrom > nTo) return;
    RECT rc{m_view.m_nTextLeft, m_view.m_nTextTop + static_cast<int>(nFrom - nTop) * m_view.m_nLineHeight,
            m_view.m_nTextRight, m_view.m_nTextTop + static_cast<int>(nTo - nTop + 1) * m_view.m_nLineHeight};
    ::InvalidateRect(m_hWnd, &rc, FALSE);
}

void CFileView::OrderedSelection(CViewPos& start, CViewPos& end) const {
    const CViewPos& a = m_view.m_anchor;
    const CViewPos& c = m_view.m_caret;
    // Equal positions count as the anchor first, so an empty selection still gives start and end.
    bool bAnchorFirst = a.m_nLine < c.m_nLine || (a.m_nLine == c.m_nLine && a.m_nChar <= c.m_nChar);
    start = bAnchorFirst ? a : c;
    end = bAnchorFirst ? c : a;
}

void CFileView::Select(const CViewPos& start, const CViewPos& end) {
    // The old highlight is invalidated before the positions change, so that rows no longer
    // selected are painted plain.
    if (m_view.HasSelection()) RepaintLines(m_view.m_anchor.m_nLine, m_view.m_caret.m_nLine);
    m_view.m_anchor = start;
    m_view.m_caret = end;
    CharToDisp(m_view.m_anchor);
    CharToDisp(m_view.m_caret);
    m_view.BringCaretLineIntoView(true);
    m_view.KeepCaretColumnInView();
    RepaintLines(start.m_nLine, end.m_nLine);
    ApplyView();
    PlaceCaret(true);
}

void CFileView::GotoPosition(std::int64_t nLine, std::int32_t nColumn) {
    m_view.GotoPosition(nLine, nColumn);
    ApplyView();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    PlaceCaret(true);
}

bool CFileView::SearchOutcome(FindOutcome nOutcome, const CSearchState& state, bool bInteractive) {
    // A match remembers the caret before the caller moves it to the match.
    if (nOutcome == FIND_FOUND) {
        m_view.m_previous = m_view.m_caret;
        return true;
    }
    // Only a search that failed or gave up is reported, and only when interactive; any other
    // outcome returns false silently.
    if (bInteractive && (nOutcome == FIND_NOT_FOUND || nOutcome == FIND_GAVE_UP))
        m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, nOutcome == FIND_NOT_FOUND ? IDS_CANNOT_FIND : IDS_SEARCH_TOO_COMPLEX,
                   state.m_strFind.c_str());
    return false;
}

void CFileView::ReadFailed(const CFileException& e) {
    if (!m_pFile) return;
    // Clearing the file makes later calls return at once and makes painting take the branch that
    // draws no text.
    m_pFile.reset(); // reported once; painting shows nothing more
    m_host.ReportFileError(GetTitle(), e.m_cause, MB_ICONEXCLAMATION);
    PostMessage(WM_CLOSE);
}

void CFileView::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const CViewState& v = m_view;
    HBRUSH hWindow = ::GetSysColorBrush(COLOR_WINDOW);
    // The margin left of the text and the part row below it never hold text.
    RECT rcMargin{0, 0, v.m_nTextLeft, ps.rcPaint.bottom};
    ::FillRect(hdc, &rcMargin, hWindow);
    // The strip below the last whole row, across the paint area, is filled when it has any height.
    RECT rcBelow{0, v.m_nTextBottom, std::max<LONG>(ps.rcPaint.right, v.m_nTextRight), ps.rcPaint.bottom};
    if (rcBelow.top < rcBelow.bottom) ::FillRect(hdc, &rcBelow, hWindow);
    if (m_pFile) {
        HGDIOBJ hOld = ::SelectObject(hdc, GetFont());
        ::SetTextAlign(hdc, TA_LEFT | TA_TOP);
        ::SetTextColor(hdc, m_crText);
        COLORREF crWindow = ::GetSysColor(COLOR_WINDOW), crHigh = ::GetSysColor(COLOR_HIGHLIGHT);
        CViewPos start, end;
        OrderedSelection(start, end);
        bool bSelection = v.HasSelection();
        // The paint rectangle is turned into rows: with top 50, text top 2 and row height 16,
        // painting starts at row (50 - 2) / 16 = 3, and the last row is capped at the visible
        // rows.
        int nFirstRow = std::max(0, (static_cast<int>(ps.rcPaint.top) - v.m_nTextTop) / v.m_nLineHeight);
        int nLastRow = std::min(v.m_nVisibleLines - 1, (static_cast<int>(ps.rcPaint.bottom) - v.m_nTextTop) / v.m_nLineHeight);
        // One cell more than the visible columns, so the column partly shown at the right edge
        // still gets its text.
        std::int32_t nCells = v.m_nLeftColumn + v.m_nVisibleColumns + 1;
        std::vector<COLORREF> colours;
        std::u16string wide;
        std::vector<std::size_t> cellStarts;
        std::vector<INT> dx;
        try {
            for (int nRow = nFirstRow; nRow <= nLastRow; ++nRow) {
                std::int64_t nLine = v.m_nTopLine + nRow;
                int y = v.m_nTextTop + nRow * v.m_nLineHeight;
                std::string text;
                bool bWide = WideRowText(nLine, nCells, wide, cellStarts);
                if (!bWide) text = RowText(nLine, nCells);
                // cellStarts holds each cell's start plus the end, so it has one entry more than
                // there are cells.
                std::size_t nRowCells = bWide ? cellStarts.size() - 1 : text.size();
                // Cells i to j of the row at x; a character beyond the BMP is two UTF-16 units of
                // which the first advances nothing, so both stay on the character's cell.
                auto draw = [&](int xAt, UINT nFlags, const RECT& rc, std::size_t i, std::size_t j) {
                    if (!bWide) {
                        ::ExtTextOutA(hdc, xAt, y, nFlags, &rc, text.data() + i, static_cast<UINT>(j - i), nullptr);
                        return;
                    }
                    std::size_t nA = cellStarts[i], nB = cellStarts[j];
                    dx.assign(nB - nA, 0);
                    // Only the last UTF-16 unit of each cell advances by a character width: with
                    // cell starts 0, 1, 3, 4, units 0, 2 and 3 advance and unit 1, the first half
                    // of a pair, advances 0.
                    for (std::size_t k = i; k < j; ++k) dx[cellStarts[k + 1] - 1 - nA] = v.m_nCharWidth;
                    ::ExtTextOutW(hdc, xAt, y, nFlags, &rc, reinterpret_cast<LPCWSTR>(wide.data() + nA),
                                  static_cast<UINT>(nB - nA), dx.data());
                };
                bool bColours = RowColours(nLine, nCells, colours);
                // The pieces of the row by display column: before the selection, in it, after it.
                std::int32_t nSelFrom = INT32_MAX, nSelTo = INT32_MAX;
                if (bSelection && nLine >= start.m_nLine && nLine <= end.m_nLine) {
                    // Rows inside a selection take their covered cells from the derived view; the
                    // first and last rows use the selection's own display columns.
                    nSelFrom = nLine == start.m_nLine ? start.m_nDisp : RowSelectionStart();
                    nSelTo = nLine == end.m_nLine ? end.m_nDisp : RowSelectionEnd();
                }
                std::int32_t nCol = v.m_nLeftColumn;
                int x = v.m_nTextLeft;
                // Draws from the current x to display column nTo, or to the right edge for
                // INT32_MAX, then moves x and the column on; a piece that ends at or before the
                // current column draws nothing.
                auto piece = [&](std::int32_t nTo, COLORREF crBack) {
                    if (nTo <= nCol && nTo != INT32_MAX) return;
                    std::int64_t nRight64 = nTo == INT32_MAX ? v.m_nTextRight
                                                             : v.m_nTextLeft + std::int64_t(nTo - v.m_nLeftColumn) * v.m_nCharWidth;
                    int nRight = static_cast<int>(std::min<std::int64_t>(nRight64, v.m_nTextRight));
                    if (nRight <= x) return;
                    RECT rc{x, y, nRight, y + v.m_nLineHeight};
                    std::size_t nFrom = std::min(nRowCells, static_cast<std::size_t>(nCol));
                    // Each piece passes the text from the current column to the end of the visible
                    // cells; the rectangle clips it, so only the piece's own cells appear.
                    std::size_t nCount = std::min(nRowCells - nFrom, static_cast<std::size_t>(v.m_nVisibleColumns + 1));
                    ::SetBkColor(hdc, crBack);
                    // Cell colours apply only to unhighlighted pieces; highlighted pieces and
                    // uncoloured rows are drawn with one call.
                    if (bColours && crBack == crWindow) {
                        // The background once, then each run of cells of one colour over it.
                        ::ExtTextOutA(hdc, x, y, ETO_OPAQUE | ETO_CLIPPED, &rc, nullptr, 0, nullptr);
                        for (std::size_t i = nFrom; i < nFrom + nCount;) {
                            // Cells beyond the colour list take the plain text colour, and each
                            // run of equal colours is drawn with one call offset by its first
                            // cell.
                            COLORREF cr = i < colours.size() ? colours[i] : m_crText;
                            std::size_t j = i + 1;
                            while (j < nFrom + nCount && (j < colours.size() ? colours[j] : m_crText) == cr) ++j;
                            ::SetTextColor(hdc, cr);
                            draw(x + static_cast<int>(i - nFrom) * v.m_nCharWidth, ETO_CLIPPED, rc, i, j);
                            i = j;
                        }
                        ::SetTextColor(hdc, m_crText);
                    } else {
                        draw(x, ETO_OPAQUE | ETO_CLIPPED, rc, nFrom, nFrom + nCount);
                    }
                    x = nRight;
                    // Only a finite end moves the column, since the last piece ends the row.
                    if (nTo != INT32_MAX) nCol = nTo;
                };
                if (nSelFrom != INT32_MAX) {
                    // Before the selection up to its start, but never left of the first visible
                    // column; with the selection at 3 to 8 and left column 5 this piece is empty
                    // and the highlight runs from 5 to 8.
                    piece(std::max(nSelFrom, v.m_nLeftColumn), crWindow);
                    piece(std::max(nSelTo, nCol), crHigh);
                }
                piece(INT32_MAX, crWindow);
            }
        } catch (const CFileException& e) {
            ::SelectObject(hdc, hOld);
            ::EndPaint(m_hWnd, &ps);
            ReadFailed(e);
            return;
        }
        ::SelectObject(hdc, hOld);
    } else {
        // Without a file the whole text area is cleared.
        RECT rc{v.m_nTextLeft, 0, std::max<LONG>(ps.rcPaint.right, v.m_nTextRight), v.m_nTextBottom};
        ::FillRect(hdc, &rc, hWindow);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CFileView::OnKeyDown(UINT nKey) {
    bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0;
    // The caret before the move, so a shift-extension can repaint the lines between old and new.
    m_dragEnd = m_view.m_caret;
    // The move goes as a message, so a derived view's own moves apply (smart Home).
    CViewState::CKeyMove move =
        m_view.KeyDown(nKey, bCtrl, bShift, [this](unsigned nMessage) { SendMessage(nMessage); });
    // A key that moves nothing beeps, unless it is one of the quiet keys.
    if (!move.m_bNavigation) {
        if (!IsQuietKey(nKey)) Alert(MB_OK);
        return;
    }
    if (move.m_bRepaint) RepaintLines(move.m_nFrom, move.m_nTo);
    ::UpdateWindow(m_hWnd);
}

void CFileView::OnScroll(bool bVertical, UINT nCode, int nPosition) {
    // Scrolling an empty view does nothing.
    if (!m_pFile) return;
    ViewScroll code = ScrollCode(nCode);
    if (bVertical)
        m_view.VScroll(code, nPosition);
    else
        m_view.HScroll(code, nPosition);
    ApplyView();
    PlaceCaret();
}

void CFileView::OnLButtonDown(int x, int y, bool bShift) {
    // A plain click ends any selection, repainting its lines first.
    if (!bShift && m_view.HasSelection()) {
        RepaintLines(m_view.m_anchor.m_nLine, m_view.m_caret.m_nLine);
        m_view.m_anchor = m_view.m_caret;
    }
    ::SetCapture(m_hWnd);
    m_bCaptured = true;
    // A click on the part row below the text counts as on the last whole row.
    if (y >= m_view.m_nTextBottom) y = m_view.m_nTextBottom - 1;
    m_dragEnd = m_view.m_caret;
    CViewPos pos;
    if (m_view.PointToPosition(x, y, pos)) {
        m_view.m_caret = pos;
        PlaceCaret(true);
    }
    // Shift-click keeps the anchor and repaints from the old caret to the new; a plain click puts
    // the anchor at the caret.
    if (bShift)
        RepaintLines(m_dragEnd.m_nLine, m_view.m_caret.m_nLine);
    else
        m_view.m_anchor = m_view.m_caret;
    m_dragEnd = m_view.m_caret;
    // Any automatic scroll from an earlier drag is forgotten.
    m_scroll = {};
}

void CFileView::OnMouseMove(int x, int y) {
    CViewPos pos;
    // While the pointer is over the text, the automatic scroll stops and the caret follows it,
    // repainting only when it changed place.
    if (m_view.PointToPosition(x, y, pos)) {
        StopTimer();
        m_view.m_caret = pos;
        PlaceCaret(true);
        if (!m_dragEnd.SamePlace(pos)) {
            RepaintLines(m_dragEnd.m_nLine, pos.m_nLine);
            m_dragEnd = pos;
            ::UpdateWindow(m_hWnd);
        }
        return;
    }
    // Outside the text the view may scroll by itself; the timer is set only when scrolling starts
    // or its speed changes, and one step runs at once.
    CViewState::CAutoScroll scroll = m_view.AutoScrollFor(x, y);
    if (!scroll.m_bActive) return;
    if (!m_scroll.m_bActive || m_scroll.m_nInterval != scroll.m_nInterval)
        ::SetTimer(m_hWnd, VIEW_TIMER_SCROLL, static_cast<UINT>(scroll.m_nInterval), nullptr);
    m_scroll = scroll;
    OnTimer();
}

void CFileView::OnTimer() {
    if (!m_scroll.m_bActive) return;
    m_view.AutoScrollStep(m_scroll);
    ApplyView();
    // A vertical step moves the caret to other lines, so the lines between its old and new places
    // are repainted.
    if (m_scroll.m_bVertical) {
        RepaintLines(m_dragEnd.m_nLine, m_view.m_caret.m_nLine);
        m_dragEnd = m_view.m_caret;
    }
    PlaceCaret(true);
}

void CFileView::StopTimer() {
    // The timer is killed only when one is running.
    if (m_scroll.m_bActive) ::KillTimer(m_hWnd, VIEW_TIMER_SCROLL);
    m_scroll = {};
}

bool CFileView::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CFileView>;
    // Each entry gives a first and last command ID with a handler and an optional update handler;
    // commands not in the table go to the base class.
    static const E commands[] = {
        {ID_OPT_HSCROLL, ID_OPT_VSCROLL, &CFileView::OnToggleBar, &CFileView::OnUpdateToggleBar},
        {ID_HELP_FILE_STATS, ID_HELP_FILE_STATS, &CFileView::OnFileInfo, nullptr},
        {ID_FILE_PRINT, ID_FILE_PRINT, &CFileView::OnPrint, &CFileView::OnUpdateGreyed, true},
    };
    return DispatchCommand(this, commands, nID, pUI) || CQxChild::OnCmdMsg(nID, pUI);
}

void CFileView::OnToggleBar(UINT nID) {
    // Both toggle commands come here; the ID says which bar.
    bool bHorizontal = nID == ID_OPT_HSCROLL;
    // The new bar covers the bottom row: keep a caret standing there in view.
    if (bHorizontal && !(m_nFlags & CHILD_HSCROLL) &&
        m_view.m_caret.m_nLine == m_view.m_nTopLine + m_view.m_nVisibleLines - 1)
        PostMessage(UM_SCROLLDOWN);
    // The flag is flipped, then the bars are shown or hidden and their ranges set again.
    m_nFlags ^= bHorizontal ? CHILD_HSCROLL : CHILD_VSCROLL;
    ShowScrollBars();
}

void CFileView::OnUpdateToggleBar(CCmdUI* pUI) {
    // Checks the menu item whose bar is shown.
    pUI->SetCheck((m_nFlags & (pUI->m_nID == ID_OPT_HSCROLL ? CHILD_HSCROLL : CHILD_VSCROLL)) != 0);
}

void CFileView::OnFileInfo(UINT) { ShowFileInfo(); }

void CFileView::OnPrint(UINT) { m_host.Ask(MB_OK, IDS_VIEW_CANNOT_PRINT); }

void CFileView::OnUpdateGreyed(CCmdUI* pUI) { pUI->Enable(false); }

LRESULT CFileView::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE: {
        // A black text colour reads as dark blue where the display has colours to spare.
        m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
        HDC hdc = ::GetDC(m_hWnd);
        // Only when the system text colour is black and the device does not report exactly two
        // colours.
        if (m_crText == RGB(0, 0, 0) && ::GetDeviceCaps(hdc, NUMCOLORS) != 2) m_crText = 0x02800000;
        ::ReleaseDC(m_hWnd, hdc);
        MeasureFont();
        break;
    }
    case WM_CLOSE:
        // The timer is stopped and the file released before the child is destroyed.
        StopTimer();
        m_pFile.reset();
        MDIDestroy();
        return 0;
    case WM_SIZE:
        // A minimized window reports no useful size, so the view keeps its rows and columns; the
        // title is still updated for files.
        if (wParam != SIZE_MINIMIZED) {
            m_view.Resize(LOWORD(lParam), HIWORD(lParam));
            PlaceCaret();
        }
        if (!(m_nFlags & CHILD_UNTITLED)) UpdateDisplayedTitle(wParam == SIZE_MINIMIZED);
        break;
    case WM_SETFOCUS: {
        CQxChild::WindowProc(nMsg, wParam, lParam);
        ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), 2, m_view.m_nLineHeight);
        m_bFocused = true;
        m_bCaretHidden = true;
        PlaceCaret(true);
        return 0;
    }
    case WM_KILLFOCUS:
        // The caret is destroyed with the focus, so it is created again on the next WM_SETFOCUS.
        m_bFocused = false;
        ::HideCaret(m_hWnd);
        ::DestroyCaret();
        m_bCaretHidden = true;
        break;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every row paints its own background
    case UM_FONTCHANGED:
        // A nonzero wParam asks for a copy of the host's screen font before measuring.
        if (wParam) {
            LOGFONTA lf{};
            if (::GetObjectA(m_host.ScreenFont(), sizeof lf, &lf)) SetFont(::CreateFontIndirectA(&lf));
        }
        MeasureFont();
        // The caret's height follows the row height, so a focused view makes it again.
        if (m_bFocused) {
            ::DestroyCaret();
            ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), 2, m_view.m_nLineHeight);
            m_bCaretHidden = true;
            PlaceCaret();
        }
        // Tab widths in cells may change with the font, so positions are worked out again.
        SendMessage(UM_TABSCHANGED);
        return 0;
    case UM_TABSCHANGED:
        if (m_pFile) {
            // The new tab size changes display columns, so both caret and anchor are recomputed
            // from their characters.
            m_pFile->SetTabSize(m_host.Settings().m_nTabSize);
            CharToDisp(m_view.m_caret);
            CharToDisp(m_view.m_anchor);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            PlaceCaret();
        }
        return 0;
    case UM_WRITEFILE:
        // lParam is the target path; returns 0 on success and 1 on any failure, including running
        // out of memory.
        if (!lParam || !IsPrivateSend(nMsg, wParam, lParam) || !m_pFile) return 1;
        try {
            return qx::CopyFile(m_host, m_strPath, reinterpret_cast<const char*>(lParam)) ? 0 : 1;
        } catch (const std::bad_alloc&) {
            m_host.MemoryAlert();
            return 1;
        }
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(nMsg == WM_VSCROLL, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // The coordinates are signed, since during capture the pointer can be left of or above the
        // window.
        OnLButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        // Moves count only during a drag this view started with the left button.
        if (m_bCaptured && (wParam & MK_LBUTTON)) {
            OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        StopTimer();
        if (m_bCaptured) ::ReleaseCapture();
        m_bCaptured = false;
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window also ends the drag; the base class still sees the
        // message.
        StopTimer();
        m_bCaptured = false;
        break;
    case WM_TIMER:
        if (wParam == VIEW_TIMER_SCROLL) {
            OnTimer();
            return 0;
        }
        break;
    case WM_RBUTTONDOWN: {
        // A right click activates the view, drops any selection and moves the caret to the point
        // without selecting.
        MDIActivate();
        if (m_view.HasSelection()) RepaintLines(m_view.m_anchor.m_nLine, m_view.m_caret.m_nLine);
        int y = std::min<int>(static_cast<short>(HIWORD(lParam)), m_view.m_nTextBottom - 1);
        CViewPos pos;
        if (m_view.PointToPosition(static_cast<short>(LOWORD(lParam)), y, pos)) m_view.m_caret = pos;
        m_view.m_anchor = m_view.m_caret;
        PlaceCaret(true);
        return 0;
    }
    case UM_GOTOPOS:
        // The line comes 1-based in lParam and the column 1-based in wParam.
        GotoPosition(static_cast<std::int64_t>(lParam) - 1, static_cast<std::int32_t>(wParam) - 1);
        return 0;
    case UM_GETCARETPOS:
        if (lParam && IsPrivateSend(nMsg, wParam, lParam)) {
            auto* pPos = reinterpret_cast<CCaretPos*>(lParam);
            // The caret is given back 1-based, as on the status bar.
            pPos->m_lLine = m_view.m_caret.m_nLine + 1;
            pPos->m_nColumn = m_view.m_caret.m_nChar + 1;
        }
        return 0;
    default:
        // The navigation messages in this range move the caret through the view state, as
        // OnKeyDown's moves do.
        if (nMsg >= UM_FILESTART && nMsg <= UM_CHARRIGHT) {
            m_view.Navigate(nMsg);
            ApplyView();
            PlaceCaret();
            return 0;
        }
        if (nMsg == UM_REPORTPOS) {
            ReportPosition();
            return 0;
        }
        break;
    }
    return CQxChild::WindowProc(nMsg, wParam, lParam);
}
