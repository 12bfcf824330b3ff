// The typing rules an edit window puts over its edit control.
#include "edit/typing.h"
#include "edit/editcmds.h"
#include "edit/editctrl.h"
#include "framework/handles.h"
#include "resources/resource.h"
#include "text/editlogic.h"
#include "ui/qxchild.h"

bool CQxEdit::Create(HWND hParent, bool bHScroll, bool bVScroll) {
    // ES_NOHIDESEL keeps the selection drawn while the control has no focus. Scroll bars are added
    // only as the caller asks.
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL |
                    (bHScroll ? WS_HSCROLL : 0) | (bVScroll ? WS_VSCROLL : 0);
    // If the window class cannot be registered, Create fails before any window is made.
    if (!RegisterEditWindowClass()) return false;
    // The ID IDC_EDIT_CONTROL is what the parent's WM_COMMAND handler checks before it acts on a
    // notification.
    HWND hWnd = ::CreateWindowExA(0, EDIT_WINDOW_CLASS, "", dwStyle, 0, 0, 0, 0, hParent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_EDIT_CONTROL)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    // Subclassing routes the control's messages through CQxEdit::WindowProc. Without it, none of
    // the typing rules apply.
    return hWnd && SubclassWindow(hWnd);
}

void CQxEdit::PostCaretMoved() {
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(IDC_EDIT_CONTROL, EN_QX_CARETMOVED),
                   reinterpret_cast<LPARAM>(m_hWnd));
}

void CQxEdit::SetSel(std::int32_t nStart, std::int32_t nEnd) {
    // After the selection is set, the caret is scrolled into view and the parent is told the caret
    // moved.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
    SendMessage(EM_SCROLLCARET);
    PostCaretMoved();
}

void CQxEdit::GetSel(std::int32_t& nStart, std::int32_t& nEnd) const {
    DWORD s = 0, e = 0;
    // EM_GETSEL fills two DWORDs, which are then narrowed to the caller's int32 values.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    nStart = static_cast<std::int32_t>(s);
    nEnd = static_cast<std::int32_t>(e);
}

std::int32_t CQxEdit::LineIndex(std::int32_t lLine) const { return static_cast<std::int32_t>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(lLine))); }
std::int32_t CQxEdit::LineFromChar(std::int32_t nPos) const { return static_cast<std::int32_t>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(nPos))); }
std::int32_t CQxEdit::LineCount() const { return static_cast<std::int32_t>(SendMessage(EM_GETLINECOUNT)); }

void CQxEdit::GetCaretLineCol(std::int32_t& lLine, std::int32_t& nColumn) const {
    lLine = nColumn = 0;
    if (::IsIconic(::GetParent(m_hWnd))) return;
    // The column is a byte offset from the line's start. A minimized parent gives 0, 0 without
    // asking the control.
    auto caret = static_cast<std::int32_t>(SendMessage(EM_QX_GETCARET));
    lLine = LineFromChar(caret);
    nColumn = caret - LineIndex(lLine);
}

std::string CQxEdit::GetLine(std::int32_t lLine) const {
    std::int32_t start = LineIndex(lLine);
    // EM_LINEINDEX yields a negative value for a line past the text, and that case returns an
    // empty string.
    if (start < 0) return {};
    std::int32_t len = static_cast<std::int32_t>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(start)));
    // Two extra bytes leave room for the size word on a short line and for the terminator.
    std::string line(static_cast<std::size_t>(len) + 2, '\0');
    // EM_GETLINE takes the buffer size in its first word.
    *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(std::min<std::int32_t>(len + 1, 0xFFFF));
    std::int32_t n = len < 0xFFFF ? static_cast<std::int32_t>(SendMessage(EM_GETLINE, static_cast<WPARAM>(lLine),
                                                          reinterpret_cast<LPARAM>(line.data())))
                          : 0;
    // A line of 0xFFFF bytes or more skips EM_GETLINE and leaves n at 0, so its text comes from
    // GetTextRange instead. For example, len 70000 gives n 0 and takes this path.
    if (n != len) return GetTextRange(start, start + len); // too long for EM_GETLINE's one-word size
    line.resize(static_cast<std::size_t>(n));
    return line;
}

std::string CQxEdit::GetTextRange(std::int32_t nStart, std::int32_t nEnd) const {
    // An empty or inverted range returns an empty string without sending anything.
    if (nEnd <= nStart) return {};
    // One more byte is allocated for the terminator. The string is then cut to the count that
    // EM_GETTEXTRANGE returns.
    std::string text(static_cast<std::size_t>(nEnd - nStart) + 1, '\0');
    TEXTRANGEA range{{nStart, nEnd}, text.data()};
    text.resize(static_cast<std::size_t>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    return text;
}

CLinePieces CQxEdit::LinePieces(std::int32_t lLine) const {
    auto start = static_cast<std::int32_t>(LineIndex(lLine));
    // A line past the text becomes a piece set of length 0 whose fetcher returns empty strings.
    if (start < 0) return CLinePieces([](std::size_t, std::size_t) { return std::string(); }, 0);
    auto len = static_cast<std::size_t>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(start)));
    return CLinePieces(
        [this, start](std::size_t nFrom, std::size_t nTo) {
            return GetTextRange(start + static_cast<std::int32_t>(nFrom), start + static_cast<std::int32_t>(nTo));
        },
        len);
}

std::string CQxEdit::GetText() const { return WindowText(); }

void CQxEdit::ReplaceSel(const std::string& strText, bool bCanUndo) {
    // bCanUndo goes in wParam, which decides whether the control can undo the replacement.
    SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(strText.c_str()));
}

bool CQxEdit::IsUtf8() const { return SendMessage(EM_GETUTF8) != 0; }

bool CQxEdit::IsScrolledSideways() const {
    RECT rc{};
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    // The first visible line's first character serves as the probe. If its x lies left of the
    // formatting rectangle, the view is scrolled sideways; a result of -1 gives no position and
    // counts as not scrolled.
    std::int32_t first = LineIndex(static_cast<std::int32_t>(SendMessage(EM_GETFIRSTVISIBLELINE)));
    LRESULT pos = SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(first));
    return pos != -1 && static_cast<short>(LOWORD(pos)) < rc.left;
}

std::int32_t CQxEdit::PreviousLine() const { return LineFromChar(m_nPrevPos); }

void CQxEdit::GotoLineCol(std::int32_t lLine, std::int32_t nColumn) {
    std::int32_t n = LineCount();
    // Past the end: the start of the last line. A column past the line's end stops at the end.
    if (lLine >= n) lLine = n - 1, nColumn = 0;
    if (lLine < 0) lLine = 0;
    if (nColumn < 0) nColumn = 0;
    std::int32_t s, e;
    GetSel(s, e);
    // The selection end before the jump is kept in m_nPrevPos, and PreviousLine reads it.
    m_nPrevPos = e;
    std::int32_t start = LineIndex(lLine);
    std::int32_t len = static_cast<std::int32_t>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(start)));
    // For example, with a line of 12 bytes, column 30 gives start + 12, the end of the line.
    std::int32_t pos = start + std::min(nColumn, len);
    SetSel(pos, pos);
    KeepCaretOffBottom(lLine);
}

void CQxEdit::KeepCaretOffBottom(std::int32_t lLine) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // v is the number of whole lines the client area holds, and f is the first visible line.
    std::int32_t v = m_nLineHeight > 0 ? rc.bottom / m_nLineHeight : 0;
    std::int32_t f = static_cast<std::int32_t>(SendMessage(EM_GETFIRSTVISIBLELINE));
    if (lLine < 0) {
        std::int32_t s, e;
        GetSel(s, e);
        lLine = LineFromChar(e);
    }
    std::int32_t nLast = LineCount() - 1;
    // The caret must stand on the last visible line and must not be on the text's last line. The
    // scroll is half a page, capped by the lines left below. For example, v 20, f 100, lLine 119
    // and nLast 130 scroll by min(10, 11) = 10.
    if (v > 0 && lLine == f + v - 1 && lLine < nLast) {
        std::int32_t scroll = std::min(v / 2, nLast - lLine);
        if (scroll > 0) {
            SendMessage(EM_LINESCROLL, 0, scroll);
            // Clearing this makes the parent's next qualifying EN_HSCROLL only set it again,
            // rather than show a scroll bar.
            m_bHScrollAllowed = false;
        }
    }
}

// A true result swallows the character; false lets the control handle it normally.
bool CQxEdit::OnChar(WPARAM wParam, LPARAM) {
    auto c = static_cast<unsigned char>(wParam);
    unsigned flags = m_owner.m_nFlags;
    // In read-only text, Enter may be taken by the owner. Printable characters give an alert and
    // are swallowed. Other control characters, such as Ctrl+C (3), go on to the control.
    if (flags & CHILD_READ_ONLY) {
        if (c == '\r' && m_owner.OnReadOnlyEnter()) return true;
        if (c >= 32) {
            m_owner.Alert(MB_ICONEXCLAMATION);
            return true;
        }
        return false;
    }
    std::int32_t s, e;
    GetSel(s, e);
    if (c == '\t' && s != e) {
        // Tab on a block of lines shifts them; within one line it replaces the selection.
        if (GetTextRange(std::min(s, e), std::max(s, e)).find('\r') != std::string::npos) {
            const CQxSettings& settings = m_owner.Host().Settings();
            ShiftSelectedLines(*this, settings.m_nShiftWidth, settings.m_nTabSize);
            return true;
        }
        return false;
    }
    if ((flags & CHILD_OVERTYPE) && c >= 32 && s == e) {
        std::int32_t lLine = LineFromChar(s);
        CLinePieces line = LinePieces(lLine);
        std::size_t col = static_cast<std::size_t>(s - LineIndex(lLine));
        // At a line's end overtype inserts rather than eat the line break.
        std::size_t next = NextChar(line, col, IsUtf8());
        // The next character, which can be several bytes in UTF-8, is selected so that the typed
        // character replaces it. At the line's end next equals col, nothing is selected and the
        // character is inserted.
        if (next != col) SendMessage(EM_SETSEL, static_cast<WPARAM>(s), s + static_cast<std::int32_t>(next - col));
        return false;
    }
    if (c == '\r' && (flags & CHILD_MAINTAIN_INDENT)) {
        // The new line break goes in at the selection's start, and the indent is taken from that
        // line.
        std::int32_t caret = std::min(s, e);
        std::int32_t lLine = LineFromChar(caret);
        CLinePieces line = LinePieces(lLine);
        std::size_t col = static_cast<std::size_t>(caret - LineIndex(lLine));
        const CQxSettings& settings = m_owner.Host().Settings();
        int nIndent = EnterIndent(line, col, (flags & CHILD_BLOCK_INDENT) != 0, settings.m_nTabSize,
                                  settings.m_nShiftWidth);
        std::int32_t end = std::max(s, e);
        std::int32_t endLine = LineFromChar(end);
        // When the selection ends on the same line, the blanks after its end are taken into the
        // replacement too, so they do not start the new line.
        if (endLine == lLine) end += static_cast<std::int32_t>(BlanksAfter(line, static_cast<std::size_t>(end - LineIndex(lLine))));
        SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), end);
        ReplaceSel("\r\n" + BuildIndent(nIndent, settings.m_nTabSize));
        // Because the text was changed through EM_REPLACESEL, the caret notice is posted here, and
        // returning true keeps the control from adding its own break.
        PostCaretMoved();
        return true;
    }
    return false;
}

bool CQxEdit::OnKeyDown(WPARAM wParam, LPARAM) {
    bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0;
    if (wParam == VK_HOME && !bCtrl && !bShift) {
        std::int32_t s, e;
        GetSel(s, e);
        // The larger end of the selection counts as the caret. HomeTarget picks the offset within
        // that line.
        std::int32_t caret = std::max(s, e);
        std::int32_t lLine = LineFromChar(caret);
        std::int32_t start = LineIndex(lLine);
        std::int32_t target = start + static_cast<std::int32_t>(HomeTarget(LinePieces(lLine), static_cast<std::size_t>(caret - start)));
        SetSel(target, target);
        return true;
    }
    if ((wParam == VK_HOME || wParam == VK_END) && bCtrl) {
        std::int32_t s, e;
        GetSel(s, e);
        // Ctrl+Home and Ctrl+End record the old selection end and then return false, so the
        // control still moves the caret.
        m_nPrevPos = e;
    }
    return false;
}

void CQxEdit::OnDoubleClick() {
    std::int32_t s, e;
    GetSel(s, e);
    std::int32_t lLine = LineFromChar(s);
    std::int32_t start = LineIndex(lLine);
    // The word is found around the selection's start, within that line only, with character steps
    // following the control's encoding.
    auto word = WordAround(LinePieces(lLine), static_cast<std::size_t>(s - start), IsUtf8());
    SetSel(start + static_cast<std::int32_t>(word.first), start + static_cast<std::int32_t>(word.second));
}

LRESULT CQxEdit::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CHAR:
        if (OnChar(wParam, lParam)) return 0;
        break;
    case WM_UNICHAR:
        // A character beyond ASCII obeys the rules of any printable one (read-only, overtype).
        if (wParam != UNICODE_NOCHAR && OnChar(wParam < 0x80 ? wParam : 0x80, lParam)) return 0;
        break;
    case WM_KEYDOWN: {
        if (OnKeyDown(wParam, lParam)) return 0;
        LRESULT r = Default();
        // Pressing Shift or Ctrl alone does not move the caret, so no notice is posted for them.
        if (wParam != VK_SHIFT && wParam != VK_CONTROL) PostCaretMoved();
        return r;
    }
    case WM_LBUTTONUP:
    case WM_SYSCHAR: // Alt+Backspace undoes
    case WM_CUT:
    case WM_PASTE: {
        // These messages can move the caret or change text, so the default handling runs first and
        // the notice is posted afterwards.
        LRESULT r = Default();
        PostCaretMoved();
        return r;
    }
    case WM_LBUTTONDBLCLK:
        // With the space-delimits setting on, the control's own word selection is used. Either way
        // the double-click is then forwarded to the parent as it came in.
        if (m_owner.Host().Settings().m_lFlags & FLAG_SPACE_DELIMITS_WORDS) {
            Default();
            PostCaretMoved();
        } else {
            OnDoubleClick();
        }
        ::SendMessageA(::GetParent(m_hWnd), nMsg, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN: {
        // The point is mapped into the parent's coordinates, so the parent positions the popup as
        // it would for its own click. The control itself does not handle the click.
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &pt, 1);
        ::SendMessageA(::GetParent(m_hWnd), WM_RBUTTONDOWN, wParam, MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case EM_UNDO:
    case EM_REDO: {
        LRESULT r = Default();
        // The notice is posted only when the undo or redo actually changed something.
        if (r) PostCaretMoved();
        return r;
    }
    case WM_SETFONT: {
        CClientDC dc(m_hWnd);
        // A null wParam means the system font, which is measured in that case.
        HGDIOBJ hFont = wParam ? reinterpret_cast<HGDIOBJ>(wParam) : ::GetStockObject(SYSTEM_FONT);
        CSelectObject select(dc, hFont);
        TEXTMETRICA tm{};
        // The line height is the font's height plus its external leading. break then lets the base
        // class apply the font.
        if (::GetTextMetricsA(dc, &tm)) m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
        break;
    }
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}
