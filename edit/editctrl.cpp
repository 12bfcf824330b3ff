// Our multi-line edit control: messages and notifications as the system EDIT answers them, painting only the
// visible lines.
#include "edit/editctrl.h"
#include "framework/clipboard.h"
#include "framework/handles.h"
#include "text/editbuffer.h"
#include "text/syntaxlines.h"
#include "text/syntaxscheme.h"
#include "text/utf8text.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr UINT_PTR TIMER_DRAG = 1; // scrolls while the mouse drags a selection outside
constexpr int DEFAULT_TAB_UNITS = 32;
// A line longer than this keeps the x of a character every so many bytes, so that measuring within it
// scans one piece rather than the line from its start.
constexpr std::size_t X_CHUNK = 4096;
// Pixel positions are summed in 64 bits and clamped where they meet the 32-bit window interfaces.
constexpr long long MAX_X = INT_MAX / 4;
int ClampX(long long x) { return static_cast<int>(std::clamp(x, 0LL, MAX_X)); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The control's text as the lexers read it, a line at a time.
class CBufferSource : public CSyntaxSource {
public:
    explicit CBufferSource(const CEditBuffer& buf) : m_buf(buf) {}
    std::size_t LineCount() const override { return m_buf.LineCount(); }
    std::string_view Line(std::size_t nLine, std::string& buf) const override {
        std::size_t nStart = m_buf.LineStart(nLine);
        buf.resize(m_buf.LineEnd(nLine) - nStart);
        m_buf.CopyTo(buf.data(), nStart, buf.size());
        return buf;
    }

private:
    const CEditBuffer& m_buf;
};

class CEditWnd {
public:
    explicit CEditWnd(HWND hWnd) : m_hWnd(hWnd) { SetFont(nullptr); }
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void SetColouring(ELanguage nLang, const CSyntaxSettings& s);
    void SetHighlight(CEditHighlight highlight) {
        m_highlight = std::move(highlight);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }

private:
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    void Notify(WORD nCode) const {
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND,
                       MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(m_hWnd)), nCode), reinterpret_cast<LPARAM>(m_hWnd));
    }

    // Layout.
    void SetFont(HFONT hFont);
    void SetFormatRect();
    std::int32_t VisibleLines() const { return std::max(std::int32_t{1}, static_cast<std::int32_t>((m_rcFormat.bottom - m_rcFormat.top) / m_nLineHeight)); }
    long long NextTab(long long x) const;
    int CharWidth(char c, long long x) const {
        return c == '\t' ? static_cast<int>(NextTab(x) - x) : m_cx[static_cast<unsigned char>(c)];
    }
    // The width of the character at p when it starts at x, and where the next one starts.
    int CharWidthAt(std::size_t p, long long x, std::size_t& nNext) const;
    int WideCharWidth(char32_t c) const;
    // One character of the text and its length in bytes; 0 where no well-formed UTF-8 starts.
    char32_t Utf8At(std::size_t p, std::size_t& nLength) const;
    std::size_t CharBefore(std::size_t p) const;
    void DrawRun(HDC dc, int x, int y, const std::string& run, const std::vector<INT>& dx) const;
    void OnUnicodeChar(char32_t c);
    void TakeTypedCharacter();
    // Where a character starts, in pixels from the start of its line.
    long long XOfPos64(std::size_t nPos) const;
    int XOfPos(std::size_t nPos) const { return ClampX(XOfPos64(nPos)); }
    std::size_t PosOfX(std::size_t nLine, long long x) const;
    int LineWidth(std::size_t nLine) const { return XOfPos(m_buf.LineEnd(nLine)); }
    // A long line's marks: the x of the first character at or after every X_CHUNK bytes.
    struct CXMark {
        std::size_t nOffset; // from the line's start
        long long x;
        bool bTab; // a tab lies between this mark and the next one (or the line's end, once known)
    };
    struct CXMarks {
        std::vector<CXMark> marks;
        long long xEnd = -1; // the line's width once a scan reached its end
    };
    // The marks of a long line, made far enough to pass the offset nUpTo or the pixel xUpTo. Null for a
    // line short enough to scan whole.
    const CXMarks* Marks(std::size_t nLine, std::size_t nStart, std::size_t nEnd, std::size_t nUpTo,
                         long long xUpTo) const;
    // The mark at or before the offset nOffset, and the last one at or before the pixel x.
    static const CXMark& MarkBefore(const CXMarks& m, std::size_t nOffset);
    static const CXMark& MarkBeforeX(const CXMarks& m, long long x);
    // After a change that replaced [nOffset, nOldEnd) of line nLine (offsets from its start): the marks
    // before it stay, those after it move along when no tab lies between, the lines below are dropped
    // unless the change kept to its line.
    void MarksChanged(std::size_t nLine, std::size_t nOffset, std::size_t nOldEnd, std::size_t nNewEnd,
                      long long xOldEnd, bool bOneLine);
    int TextWidth();
    std::size_t PosFromPoint(int x, int y) const;

    // Scrolling and the caret.
    void ScrollTo(std::int32_t nFirst, int nXOffset);
    void ScrollCaret();
    void UpdateScrollBars();
    void PlaceCaret() const;
    void OnScroll(int nBar, WORD nCode);

    // Changes.
    void SetSel(std::size_t nStart, std::size_t nEnd);
    void ReplaceSel(std::string_view text, bool bCanUndo);
    void AfterChange(unsigned nResult, const RECT* prcChanged = nullptr);
    // A change put the lines [nFirst, nLast] in place: the widest of them, not only the caret's, may
    // widen the text.
    void Widen(std::size_t nFirst, std::size_t nLast);
    void Copy() const;
    void CopyUtf8(std::string_view text) const;
    void Paste();
    bool Undo(bool bRedo = false); // true when a step was taken

    void OnKeyDown(WPARAM nKey);
    void OnChar(char c);
    void OnPaint();
    // Colouring: which colour each byte of a painted line takes. Kept apart from the drawing of the
    // bytes, which only asks where the colour changes.
    bool Colouring() const { return m_syntax.Language() != LANG_NONE && ::IsWindowEnabled(m_hWnd); }
    void ResolveColours(HBRUSH hBack, COLORREF crText);
    CLexState ColourLine(std::size_t nLine, const CLexState& st, bool bWanted);
    COLORREF ColourAt(std::size_t nLine, std::size_t nStart, std::size_t p, COLORREF crText) const;
    CLexState NextLineState(std::size_t nLine) { return m_syntax.StateAt(CBufferSource(m_buf), nLine + 1); }
    std::size_t MoveForward(std::size_t e) const;
    std::size_t MoveBackward(std::size_t e) const;
    std::size_t WordLeft(std::size_t e) const;
    std::size_t WordRight(std::size_t e) const;

    HWND m_hWnd;
    CEditBuffer m_buf;
    HFONT m_hFont = nullptr;
    int m_cx[256]{};
    int m_nLineHeight = 16;
    int m_nAveChar = 8;
    std::vector<int> m_tabs; // in dialog units, as EM_SETTABSTOPS gave them
    RECT m_rcFormat{};
    std::int32_t m_nFirst = 0;   // first visible line
    int m_nXOffset = 0;  // pixels scrolled to the left
    int m_nTextWidth = -1; // widest line in pixels; -1 until asked for
    bool m_bFocus = false;
    bool m_bDragging = false;
    bool m_bUtf8 = false;
    mutable std::unordered_map<char32_t, int> m_wideWidths; // measured as first drawn, for this font
    mutable std::map<std::size_t, CXMarks> m_xMarks;          // by line; dropped with the widths they hold
    SCROLLINFO m_siVert{0, 0, 0, -1, 0, 0, 0}; // as last set on the bars
    SCROLLINFO m_siHorz{0, 0, 0, -1, 0, 0, 0};

    CSyntaxLines m_syntax;      // the language and the lexer states at checkpoints
    CSyntaxSettings m_colourSettings;
    COLORREF m_colours[SYN_CLASSES]{}; // resolved against the background at each paint
    std::size_t m_nClassLine = std::size_t(-1); // the line m_classes belongs to
    std::vector<std::uint8_t> m_classes;
    std::string m_lineText;
    CEditHighlight m_highlight;
};

void CEditWnd::SetColouring(ELanguage nLang, const CSyntaxSettings& s) {
    m_colourSettings = s;
    if (nLang != m_syntax.Language()) m_syntax.SetLanguage(nLang);
    m_nClassLine = std::size_t(-1);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CEditWnd::ResolveColours(HBRUSH hBack, COLORREF crText) {
    LOGBRUSH lb{};
    COLORREF crBack = ::GetObjectA(hBack, sizeof lb, &lb) ? lb.lbColor : ::GetSysColor(COLOR_WINDOW);
    for (int c = 0; c < SYN_CLASSES; ++c) {
        std::uint32_t rgb = SyntaxColour(m_colourSettings, static_cast<ESyntaxClass>(c), crBack);
        m_colours[c] = rgb == SYNTAX_SCHEME_COLOUR ? crText : rgb;
    }
}

CLexState CEditWnd::ColourLine(std::size_t nLine, const CLexState& st, bool bWanted) {
    std::string_view text = CBufferSource(m_buf).Line(nLine, m_lineText);
    m_classes.resize(text.size());
    m_nClassLine = bWanted ? nLine : std::size_t(-1);
    CLexState next = LexLine(m_syntax.Language(), st, text, bWanted ? m_classes.data() : nullptr);
    if (bWanted && m_highlight) m_highlight(text, m_classes.data());
    return next;
}

COLORREF CEditWnd::ColourAt(std::size_t nLine, std::size_t nStart, std::size_t p, COLORREF crText) const {
    if (nLine != m_nClassLine || p - nStart >= m_classes.size()) return crText;
    return m_colours[m_classes[p - nStart]];
}

void CEditWnd::SetFont(HFONT hFont) {
    m_hFont = hFont;
    CClientDC dc(m_hWnd);
    CSelectObject select(dc, hFont ? static_cast<HGDIOBJ>(hFont) : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    m_nLineHeight = std::max(1, static_cast<int>(tm.tmHeight));
    INT widths[256];
    if (::GetCharWidth32A(dc, 0, 255, widths))
        std::copy(widths, widths + 256, m_cx);
    else
        std::fill(m_cx, m_cx + 256, std::max(1, static_cast<int>(tm.tmAveCharWidth)));
    // Dialog units use the average of the letters, as the system measures dialog fonts.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    ::GetTextExtentPoint32A(dc, letters, 52, &size);
    m_nAveChar = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
    m_nTextWidth = -1;
    m_xMarks.clear();
    m_wideWidths.clear();
    SetFormatRect();
    if (m_bFocus) {
        ::CreateCaret(m_hWnd, nullptr, 1, m_nLineHeight);
        PlaceCaret();
        ::ShowCaret(m_hWnd);
    }
}

void CEditWnd::SetFormatRect() {
    ::GetClientRect(m_hWnd, &m_rcFormat);
    // Whole lines only, as the system control keeps its format rectangle.
    m_rcFormat.bottom = m_rcFormat.top + VisibleLines() * m_nLineHeight;
    m_rcFormat.right = std::max(m_rcFormat.right, m_rcFormat.left + m_nAveChar);
}

long long CEditWnd::NextTab(long long x) const {
    long long nStep = ::MulDiv(DEFAULT_TAB_UNITS, m_nAveChar, 4);
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        int nStop = ::MulDiv(m_tabs[i], m_nAveChar, 4);
        if (nStop > x) return nStop;
        if (i + 1 == m_tabs.size()) nStep = i == 0 ? nStop : nStop - ::MulDiv(m_tabs[i - 1], m_nAveChar, 4);
    }
    nStep = std::max(1LL, nStep);
    return (x / nStep + 1) * nStep;
}

char32_t CEditWnd::Utf8At(std::size_t p, std::size_t& nLength) const {
    char bytes[4];
    std::size_t n = std::min<std::size_t>(4, m_buf.Length() - p);
    m_buf.CopyTo(bytes, p, n);
    std::string_view seq(bytes, n);
    nLength = Utf8SequenceLength(seq, 0);
    return Utf8CharAt(seq, 0);
}

std::size_t CEditWnd::CharBefore(std::size_t p) const {
    std::size_t nFrom = p < 4 ? 0 : p - 4;
    char bytes[4];
    m_buf.CopyTo(bytes, nFrom, p - nFrom);
    return nFrom + Utf8Prev(std::string_view(bytes, p - nFrom), p - nFrom);
}

int CEditWnd::WideCharWidth(char32_t c) const {
    auto it = m_wideWidths.find(c);
    if (it != m_wideWidths.end()) return it->second;
    std::string utf8;
    AppendUtf8(utf8, c);
    std::u16string wide = Utf16FromUtf8(utf8);
    CClientDC dc(m_hWnd);
    CSelectObject select(dc, m_hFont ? static_cast<HGDIOBJ>(m_hFont) : ::GetStockObject(SYSTEM_FONT));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()), &size);
    int w = std::max(1, static_cast<int>(size.cx));
    m_wideWidths.emplace(c, w);
    return w;
}

int CEditWnd::CharWidthAt(std::size_t p, long long x, std::size_t& nNext) const {
    char c = m_buf.At(p);
    if (!m_bUtf8 || static_cast<unsigned char>(c) < 0x80) {
        nNext = p + 1;
        return CharWidth(c, x);
    }
    std::size_t n;
    char32_t ch = Utf8At(p, n);
    nNext = p + std::max<std::size_t>(n, 1);
    return WideCharWidth(ch);
}

const CEditWnd::CXMarks* CEditWnd::Marks(std::size_t nLine, std::size_t nStart, std::size_t nEnd, std::size_t nUpTo,
                                         long long xUpTo) const {
    if (nEnd - nStart <= X_CHUNK) return nullptr;
    CXMarks& m = m_xMarks[nLine];
    if (m.marks.empty()) m.marks.push_back({0, 0, false});
    if (m.xEnd >= 0 || m.marks.back().nOffset > nUpTo || m.marks.back().x > xUpTo) return &m;
    // On from the last mark, whose piece is scanned again for its tabs.
    std::size_t p = nStart + m.marks.back().nOffset, q;
    long long x = m.marks.back().x;
    bool bTab = false;
    while (p < nEnd) {
        if (p - nStart >= m.marks.back().nOffset + X_CHUNK) {
            m.marks.back().bTab = bTab;
            m.marks.push_back({p - nStart, x, false});
            bTab = false;
            if (p - nStart > nUpTo || x > xUpTo) return &m;
        }
        bTab |= m_buf.At(p) == '\t';
        x += CharWidthAt(p, x, q);
        p = q;
    }
    m.marks.back().bTab = bTab;
    m.xEnd = x;
    return &m;
}

const CEditWnd::CXMark& CEditWnd::MarkBefore(const CXMarks& m, std::size_t nOffset) {
    auto it = std::upper_bound(m.marks.begin(), m.marks.end(), nOffset,
                               [](std::size_t n, const CXMark& mark) { return n < mark.nOffset; });
    return *std::prev(it); // the first mark, at 0, is never after
}

const CEditWnd::CXMark& CEditWnd::MarkBeforeX(const CXMarks& m, long long x) {
    auto it = std::upper_bound(m.marks.begin() + 1, m.marks.end(), x,
                               [](long long n, const CXMark& mark) { return n < mark.x; });
    return *std::prev(it);
}

long long CEditWnd::XOfPos64(std::size_t nPos) const {
    std::size_t nLine = m_buf.LineFromPos(nPos), p = m_buf.LineStart(nLine), q;
    long long x = 0;
    if (const CXMarks* m = nPos - p > X_CHUNK ? Marks(nLine, p, m_buf.LineEnd(nLine), nPos - p, LLONG_MAX) : nullptr) {
        if (m->xEnd >= 0 && nPos == m_buf.LineEnd(nLine)) return m->xEnd;
        const CXMark& mark = MarkBefore(*m, nPos - p);
        x = mark.x;
        p += mark.nOffset;
    }
    for (; p < nPos; p = q) x += CharWidthAt(p, x, q);
    return x;
}

std::size_t CEditWnd::PosOfX(std::size_t nLine, long long x) const {
    std::size_t p = m_buf.LineStart(nLine), end = m_buf.LineEnd(nLine), q;
    long long cur = 0;
    // A character that ends at or before x is never the answer, so the scan may start at the last mark there.
    if (const CXMarks* m = Marks(nLine, p, end, SIZE_MAX, x)) {
        const CXMark& mark = MarkBeforeX(*m, x);
        cur = mark.x;
        p += mark.nOffset;
    }
    for (; p < end; p = q) {
        int w = CharWidthAt(p, cur, q);
        if (x < cur + w / 2 + (w & 1)) break; // nearer to this character's left edge
        cur += w;
    }
    return p;
}

void CEditWnd::MarksChanged(std::size_t nLine, std::size_t nOffset, std::size_t nOldEnd, std::size_t nNewEnd,
                            long long xOldEnd, bool bOneLine) {
    if (!bOneLine) m_xMarks.erase(m_xMarks.upper_bound(nLine), m_xMarks.end());
    auto it = m_xMarks.find(nLine);
    if (it == m_xMarks.end()) return;
    CXMarks old = std::move(it->second);
    CXMarks& m = it->second;
    m = CXMarks{};
    for (const CXMark& mark : old.marks)
        if (mark.nOffset <= nOffset) m.marks.push_back(mark);
    std::size_t nStart = m_buf.LineStart(nLine), nEnd = m_buf.LineEnd(nLine);
    if (nEnd - nStart <= X_CHUNK) {
        m_xMarks.erase(it);
        return;
    }
    if (!bOneLine || xOldEnd < 0) return;
    // Past the change every x moves by the same amount up to the next tab, whose stop absorbs it.
    Marks(nLine, nStart, nEnd, nNewEnd, LLONG_MAX);
    long long dx = XOfPos64(nStart + nNewEnd) - xOldEnd;
    if (m.xEnd >= 0) return; // the line ends within the piece just scanned
    std::size_t nLast = m.marks.back().nOffset;
    // Past the first tab after the change the shift is what that tab's stop moved by: a whole number of
    // steps where the stops are evenly spaced, which every later tab passes on unchanged.
    long long nLastStop = m_tabs.empty() ? 0 : ::MulDiv(m_tabs.back(), m_nAveChar, 4);
    long long nShift = dx;
    bool bPastTab = false, bTabBefore = false, bFirst = true;
    const CXMark* pEnd = old.marks.data() + old.marks.size();
    for (const CXMark* pMark = &MarkBefore(old, nOldEnd); pMark != pEnd; ++pMark) {
        std::size_t nMoved = pMark->nOffset + nNewEnd - nOldEnd;
        if (pMark->nOffset >= nOldEnd && nMoved > nLast) {
            // The piece before the first moved mark holds what lay between the change and it.
            if (bFirst) m.marks.back().bTab = bTabBefore;
            bFirst = false;
            m.marks.push_back({nMoved, pMark->x + nShift, pMark->bTab});
        }
        bool bKnown = pMark + 1 != pEnd || old.xEnd >= 0;
        if (!bKnown) return;
        if (pMark->bTab && !bPastTab && nShift != 0) {
            // The first tab at or after the change's end within this piece, found in the new text.
            std::size_t nFrom = std::max(pMark->nOffset, nOldEnd);
            std::size_t nTo = pMark + 1 != pEnd ? pMark[1].nOffset : nEnd - nStart - (nNewEnd - nOldEnd);
            long long x = (nFrom == nOldEnd ? xOldEnd : pMark->x) + dx;
            for (std::size_t p = nStart + nFrom + nNewEnd - nOldEnd, q, pTo = nStart + nTo + nNewEnd - nOldEnd; p < pTo; p = q) {
                if (m_buf.At(p) == '\t') {
                    if (x < nLastStop || x - dx < nLastStop) return;
                    nShift = NextTab(x) - NextTab(x - dx);
                    bPastTab = true;
                    break;
                }
                x += CharWidthAt(p, x, q);
            }
        }
        bTabBefore |= pMark->bTab;
    }
    m.xEnd = old.xEnd + nShift;
}

int CEditWnd::TextWidth() {
    if (m_nTextWidth < 0) {
        m_nTextWidth = 0;
        for (std::size_t l = 0; l < m_buf.LineCount(); ++l) m_nTextWidth = std::max(m_nTextWidth, LineWidth(l));
    }
    return m_nTextWidth;
}

std::size_t CEditWnd::PosFromPoint(int x, int y) const {
    std::int32_t nRow = (std::clamp(y, static_cast<int>(m_rcFormat.top), static_cast<int>(m_rcFormat.bottom) - 1) - m_rcFormat.top) /
                m_nLineHeight;
    std::int32_t nLine = std::min(m_nFirst + nRow, static_cast<std::int32_t>(m_buf.LineCount()) - 1);
    return PosOfX(static_cast<std::size_t>(nLine), x - m_rcFormat.left + m_nXOffset);
}

void CEditWnd::ScrollTo(std::int32_t nFirst, int nXOffset) {
    std::int32_t nMaxFirst = std::max(std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - VisibleLines());
    nFirst = std::clamp(nFirst, std::int32_t{0}, std::max(m_nFirst, nMaxFirst));
    nXOffset = std::max(0, nXOffset);
    bool bV = nFirst != m_nFirst, bH = nXOffset != m_nXOffset;
    if (!bV && !bH) return;
    m_nFirst = nFirst;
    m_nXOffset = nXOffset;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    UpdateScrollBars();
    PlaceCaret();
    if (bH) Notify(EN_HSCROLL);
    if (bV) Notify(EN_VSCROLL);
}

void CEditWnd::ScrollCaret() {
    std::size_t e = m_buf.m_nSelEnd;
    std::int32_t nLine = static_cast<std::int32_t>(m_buf.LineFromPos(e));
    std::int32_t nFirst = m_nFirst, v = VisibleLines();
    if (nLine < nFirst) nFirst = nLine;
    if (nLine >= nFirst + v) nFirst = nLine - v + 1;
    // Sideways in steps of a third of the width, as the system control does.
    int x = XOfPos(e), nWidth = m_rcFormat.right - m_rcFormat.left, nX = m_nXOffset, nStep = std::max(1, nWidth / 3);
    if (x < nX) nX = std::max(0, x - nStep);
    else if (x >= nX + nWidth) nX = x - nWidth + nStep;
    ScrollTo(nFirst, nX);
    PlaceCaret();
}

void CEditWnd::UpdateScrollBars() {
    DWORD dwStyle = Style();
    // Setting a bar repaints it, which costs more than a typed key: only what changed is set.
    auto set = [this](int nBar, SCROLLINFO si, SCROLLINFO& last) {
        if (si.nMax == last.nMax && si.nPage == last.nPage && si.nPos == last.nPos) return;
        ::SetScrollInfo(m_hWnd, nBar, &si, TRUE);
        last = si;
    };
    if (dwStyle & WS_VSCROLL)
        set(SB_VERT,
            {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
             static_cast<int>(m_buf.LineCount()) - 1, static_cast<UINT>(VisibleLines()), static_cast<int>(m_nFirst), 0},
            m_siVert);
    else
        m_siVert.nMax = -1;
    if (dwStyle & WS_HSCROLL)
        set(SB_HORZ,
            {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, TextWidth() - 1),
             static_cast<UINT>(m_rcFormat.right - m_rcFormat.left), m_nXOffset, 0},
            m_siHorz);
    else
        m_siHorz.nMax = -1;
}

void CEditWnd::PlaceCaret() const {
    if (!m_bFocus) return;
    std::size_t e = m_buf.m_nSelEnd;
    std::int32_t nRow = static_cast<std::int32_t>(m_buf.LineFromPos(e)) - m_nFirst;
    // Off the screen when its line is scrolled away.
    int y = nRow < 0 || nRow > VisibleLines() ? -m_nLineHeight * 2 : m_rcFormat.top + static_cast<int>(nRow) * m_nLineHeight;
    ::SetCaretPos(m_rcFormat.left + XOfPos(e) - m_nXOffset, y);
}

void CEditWnd::OnScroll(int nBar, WORD nCode) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, nBar, &si);
    std::int32_t v = VisibleLines();
    if (nBar == SB_VERT) {
        std::int32_t n = m_nFirst;
        switch (nCode) {
        case SB_LINEUP: n -= 1; break;
        case SB_LINEDOWN: n += 1; break;
        case SB_PAGEUP: n -= v; break;
        case SB_PAGEDOWN: n += v; break;
        case SB_TOP: n = 0; break;
        case SB_BOTTOM: n = static_cast<std::int32_t>(m_buf.LineCount()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: n = si.nTrackPos; break;
        default: return;
        }
        ScrollTo(std::min(n, std::max(std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - v)), m_nXOffset);
    } else {
        int x = m_nXOffset, w = m_rcFormat.right - m_rcFormat.left;
        switch (nCode) {
        case SB_LINELEFT: x -= m_nAveChar; break;
        case SB_LINERIGHT: x += m_nAveChar; break;
        case SB_PAGELEFT: x -= w; break;
        case SB_PAGERIGHT: x += w; break;
        case SB_LEFT: x = 0; break;
        case SB_RIGHT: x = TextWidth(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = si.nTrackPos; break;
        default: return;
        }
        ScrollTo(m_nFirst, std::min(x, std::max(0, TextWidth() - w / 2)));
    }
}

void CEditWnd::SetSel(std::size_t nStart, std::size_t nEnd) {
    if (nStart == m_buf.m_nSelStart && nEnd == m_buf.m_nSelEnd) return;
    m_buf.m_nSelStart = nStart;
    m_buf.m_nSelEnd = nEnd;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    PlaceCaret();
}

void CEditWnd::ReplaceSel(std::string_view text, bool bCanUndo) {
    std::size_t nLines = m_buf.LineCount();
    std::int32_t nFirstLine = static_cast<std::int32_t>(m_buf.LineFromPos(m_buf.SelMin()));
    std::int32_t nOldLast = static_cast<std::int32_t>(m_buf.LineFromPos(m_buf.SelMax()));
    bool bColouring = m_syntax.Language() != LANG_NONE;
    CLexState stOldNext = bColouring ? NextLineState(static_cast<std::size_t>(nOldLast)) : CLexState{};
    std::size_t nLineStart = m_buf.LineStart(static_cast<std::size_t>(nFirstLine));
    std::size_t nOffset = m_buf.SelMin() - nLineStart, nOldEnd = m_buf.SelMax() - nLineStart;
    bool bOneLine = nFirstLine == nOldLast && text.find_first_of("\r\n") == std::string_view::npos;
    long long xOldEnd = bOneLine && m_xMarks.count(static_cast<std::size_t>(nFirstLine)) ? XOfPos64(m_buf.SelMax()) : -1;
    unsigned nResult = m_buf.ReplaceSel(text, bCanUndo);
    if (nResult & CEditBuffer::EDIT_CHANGED)
        MarksChanged(static_cast<std::size_t>(nFirstLine), nOffset, nOldEnd, m_buf.m_nSelEnd - nLineStart, xOldEnd,
                     bOneLine && m_buf.LineCount() == nLines);
    if (bColouring) m_syntax.Invalidate(static_cast<std::size_t>(nFirstLine));
    // Only the rows the change touched, old text or new, are painted again while the lines below stay
    // where they were: a key costs one row. A scroll that follows repaints everything anyway.
    std::int32_t nLast = std::max(nOldLast, static_cast<std::int32_t>(m_buf.LineFromPos(m_buf.m_nSelEnd)));
    std::int32_t nRows = VisibleLines() + 1;
    RECT rc = m_rcFormat;
    rc.top += static_cast<int>(std::clamp(nFirstLine - m_nFirst, std::int32_t{0}, nRows)) * m_nLineHeight;
    rc.bottom = m_buf.LineCount() == nLines
                    ? m_rcFormat.top + static_cast<int>(std::clamp(nLast - m_nFirst + 1, std::int32_t{0}, nRows)) * m_nLineHeight
                    : m_rcFormat.bottom + m_nLineHeight;
    // A change that opens or closes a comment or a string recolours every line below it in view.
    if (bColouring && !(NextLineState(static_cast<std::size_t>(nLast)) == stOldNext)) rc.bottom = m_rcFormat.bottom + m_nLineHeight;
    // The caret's line is measured after the change anyway; a paste's lines above it are measured here.
    if (std::size_t nCaretLine = m_buf.LineFromPos(m_buf.m_nSelEnd);
        (nResult & CEditBuffer::EDIT_CHANGED) && nCaretLine > static_cast<std::size_t>(nFirstLine))
        Widen(static_cast<std::size_t>(nFirstLine), nCaretLine - 1);
    AfterChange(nResult, &rc);
}

void CEditWnd::Widen(std::size_t nFirst, std::size_t nLast) {
    // Past a few thousand lines (a results log's batch) the last ones alone: measuring every line of
    // tens of megabytes would cost more than taking them in.
    constexpr std::size_t MEASURED_LINES = 4096;
    if (m_nTextWidth < 0) return; // measured whole when next asked
    if (nLast - nFirst >= MEASURED_LINES) nFirst = nLast - MEASURED_LINES + 1;
    for (std::size_t l = nFirst; l <= nLast; ++l) m_nTextWidth = std::max(m_nTextWidth, LineWidth(l));
}

void CEditWnd::AfterChange(unsigned nResult, const RECT* prcChanged) {
    if (nResult & CEditBuffer::EDIT_MAXTEXT) Notify(EN_MAXTEXT);
    if (nResult & CEditBuffer::EDIT_ERRSPACE) Notify(EN_ERRSPACE);
    if (!(nResult & CEditBuffer::EDIT_CHANGED)) return;
    if (m_nTextWidth >= 0) m_nTextWidth = std::max(m_nTextWidth, LineWidth(m_buf.LineFromPos(m_buf.m_nSelEnd)));
    ::InvalidateRect(m_hWnd, prcChanged, FALSE);
    ScrollCaret();
    UpdateScrollBars();
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
}

void CEditWnd::Copy() const {
    std::size_t s = m_buf.SelMin(), e = m_buf.SelMax();
    if (s == e) return;
    if (m_bUtf8) {
        CopyUtf8(m_buf.Text(s, e));
        return;
    }
    CGlobalHandle hMem(::GlobalAlloc(GMEM_MOVEABLE, e - s + 1));
    if (!hMem) return;
    {
        CGlobalLock<char> lock(hMem);
        if (!lock) return;
        m_buf.CopyTo(lock.Get(), s, e - s);
        lock.Get()[e - s] = '\0';
    }
    CClipboard clip(m_hWnd);
    if (!clip) return;
    ::EmptyClipboard();
    if (::SetClipboardData(CF_TEXT, hMem)) hMem.Detach();
}

void CEditWnd::CopyUtf8(std::string_view text) const {
    // Unicode for programs that read it, and the code page's rendering for those that do not.
    std::u16string wide = Utf16FromUtf8(text);
    CClipboard clip(m_hWnd);
    if (clip) SetOpenClipboardUnicode(wide);
}

void CEditWnd::Paste() {
    if (ReadOnly()) return;
    std::string text;
    bool bLost = false;
    {
        CClipboard clip(m_hWnd);
        // The system makes Unicode text of any text there; reading that rather than its code-page text
        // spares a code-page window the look-alikes the system puts for characters the page lacks.
        if (!clip || !::IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
        text = m_bUtf8 ? Utf8FromUtf16(OpenClipboardUnicode()) : OpenClipboardAnsi(&bLost);
    }
    ReplaceSel(text, true);
    if (bLost) Notify(EN_QX_PASTELOSS);
}

bool CEditWnd::Undo(bool bRedo) {
    unsigned nResult = bRedo ? m_buf.Redo() : m_buf.Undo();
    if (nResult & CEditBuffer::EDIT_MAXTEXT) Notify(EN_MAXTEXT);
    if (nResult & CEditBuffer::EDIT_ERRSPACE) Notify(EN_ERRSPACE);
    if (!(nResult & CEditBuffer::EDIT_CHANGED)) return false;
    m_syntax.Invalidate(m_buf.LineFromPos(m_buf.SelMin())); // the restored text starts there
    std::size_t nLine = m_buf.LineFromPos(m_buf.SelMin()), nOffset = m_buf.SelMin() - m_buf.LineStart(nLine);
    MarksChanged(nLine, nOffset, nOffset, nOffset, -1, false);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    Widen(m_buf.LineFromPos(m_buf.SelMin()), m_buf.LineFromPos(m_buf.SelMax()));
    ScrollCaret();
    UpdateScrollBars();
    // The system control reports an undo twice: once for the replacement, once for the undo.
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
    Notify(EN_CHANGE);
    return true;
}

std::size_t CEditWnd::MoveForward(std::size_t e) const {
    if (e >= m_buf.Length()) return e;
    // A line break is passed over whole.
    if (m_buf.At(e) == '\r' && e + 1 < m_buf.Length() && m_buf.At(e + 1) == '\n') return e + 2;
    std::size_t n = 1;
    if (m_bUtf8) Utf8At(e, n);
    return e + std::max<std::size_t>(n, 1);
}

std::size_t CEditWnd::MoveBackward(std::size_t e) const {
    if (e == 0) return 0;
    if (e > 1 && m_buf.At(e - 1) == '\n' && m_buf.At(e - 2) == '\r') return e - 2;
    return m_bUtf8 ? CharBefore(e) : e - 1;
}

std::size_t CEditWnd::WordLeft(std::size_t e) const {
    while (e > 0 && IsBlank(m_buf.At(e - 1))) --e;
    while (e > 0 && !IsBlank(m_buf.At(e - 1))) --e;
    return e;
}

std::size_t CEditWnd::WordRight(std::size_t e) const {
    std::size_t n = m_buf.Length();
    while (e < n && !IsBlank(m_buf.At(e))) ++e;
    while (e < n && IsBlank(m_buf.At(e))) ++e;
    return e;
}

void CEditWnd::OnKeyDown(WPARAM nKey) {
    bool bShift = ::GetKeyState(VK_SHIFT) < 0, bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    std::size_t e = m_buf.m_nSelEnd, nLine = m_buf.LineFromPos(e);
    auto moveTo = [&](std::size_t p) {
        SetSel(bShift ? m_buf.m_nSelStart : p, p);
        ScrollCaret();
    };
    switch (nKey) {
    case VK_LEFT: moveTo(bCtrl ? WordLeft(e) : MoveBackward(e)); break;
    case VK_RIGHT: moveTo(bCtrl ? WordRight(e) : MoveForward(e)); break;
    case VK_UP: moveTo(nLine == 0 ? e : PosOfX(nLine - 1, XOfPos(e))); break;
    case VK_DOWN: moveTo(nLine + 1 >= m_buf.LineCount() ? e : PosOfX(nLine + 1, XOfPos(e))); break;
    case VK_HOME: moveTo(bCtrl ? 0 : m_buf.LineStart(nLine)); break;
    case VK_END: moveTo(bCtrl ? m_buf.Length() : m_buf.LineEnd(nLine)); break;
    case VK_PRIOR:
    case VK_NEXT: {
        std::int32_t n = static_cast<std::int32_t>(nLine) + (nKey == VK_NEXT ? VisibleLines() : -VisibleLines());
        n = std::clamp(n, std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - 1);
        moveTo(PosOfX(static_cast<std::size_t>(n), XOfPos(e)));
        break;
    }
    case VK_DELETE:
        if (ReadOnly() || (bShift && bCtrl)) break;
        if (m_buf.m_nSelStart != m_buf.m_nSelEnd) {
            if (bShift) {
                Copy();
            }
            ReplaceSel("", true);
        } else {
            std::size_t to = bShift ? MoveBackward(e) : bCtrl ? m_buf.LineEnd(nLine) : MoveForward(e);
            SetSel(e, to);
            ReplaceSel("", true);
        }
        break;
    case VK_INSERT:
        if (bCtrl) Copy();
        else if (bShift) Paste();
        break;
    }
}

void CEditWnd::OnChar(char c) {
    bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (c) {
    case 3: Copy(); return;                              // Ctrl+C
    case 22: if (!ReadOnly()) Paste(); return;           // Ctrl+V
    case 24: Copy(); if (!ReadOnly()) ReplaceSel("", true); return; // Ctrl+X
    case 25: if (!ReadOnly()) Undo(true); return;        // Ctrl+Y
    case 26: if (!ReadOnly()) Undo(::GetKeyState(VK_SHIFT) < 0); return; // Ctrl+Z, with Shift Redo
    case '\b':
        if (ReadOnly() || bCtrl) return;
        if (m_buf.m_nSelStart == m_buf.m_nSelEnd) SetSel(m_buf.m_nSelEnd, MoveBackward(m_buf.m_nSelEnd));
        ReplaceSel("", true);
        return;
    case '\r':
    case '\n':
        if (ReadOnly()) {
            // A read-only control moves to the next line instead.
            std::size_t nLine = m_buf.LineFromPos(m_buf.m_nSelEnd);
            std::size_t p = m_buf.LineStart(std::min(nLine + 1, m_buf.LineCount() - 1));
            SetSel(p, p);
            ScrollCaret();
            return;
        }
        ReplaceSel("\r\n", true);
        return;
    case '\t':
        if (!ReadOnly()) ReplaceSel("\t", true);
        return;
    default:
        if (static_cast<unsigned char>(c) >= 32 && c != 127 && !ReadOnly()) ReplaceSel(std::string_view(&c, 1), true);
    }
}

void CEditWnd::DrawRun(HDC dc, int x, int y, const std::string& run, const std::vector<INT>& dx) const {
    if (!m_bUtf8) {
        ::ExtTextOutA(dc, x, y, 0, nullptr, run.data(), static_cast<UINT>(run.size()), dx.data());
        return;
    }
    // dx has one width a character; a character beyond the BMP takes two UTF-16 units. The first
    // advances nothing, so a font that draws each unit alone still keeps both on the character's place.
    std::u16string wide = Utf16FromUtf8(run);
    std::vector<INT> wdx;
    wdx.reserve(wide.size());
    for (std::size_t i = 0, k = 0; i < wide.size(); ++i) {
        bool bHigh = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                     wide[i + 1] <= 0xDFFF;
        wdx.push_back(bHigh || k >= dx.size() ? 0 : dx[k++]);
    }
    ::ExtTextOutW(dc, x, y, 0, nullptr, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<UINT>(wide.size()),
                  wdx.data());
}

void CEditWnd::OnUnicodeChar(char32_t c) {
    if (ReadOnly() || c < 32 || c == 127) return;
    std::string text;
    if (m_bUtf8) {
        AppendUtf8(text, c);
    } else {
        // A character the code page lacks becomes its default character, as a code-page program types it.
        std::string utf8;
        AppendUtf8(utf8, c);
        std::u16string wide = Utf16FromUtf8(utf8);
        char bytes[8];
        int n = ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()),
                                      bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0) return;
        text.assign(bytes, static_cast<std::size_t>(n));
    }
    ReplaceSel(text, true);
}

void CEditWnd::TakeTypedCharacter() {
    // The key's character is already queued; fetched as an ANSI message it would be in the code page,
    // which lacks most characters. Taken wide here, it reaches the owner's typing rules as WM_UNICHAR.
    MSG msg;
    if (!::PeekMessageW(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) || msg.wParam < 0x80) return;
    ::PeekMessageW(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE);
    auto c = static_cast<char32_t>(msg.wParam);
    if (c >= 0xD800 && c <= 0xDBFF) {
        MSG low;
        if (!::PeekMessageW(&low, m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) || low.wParam < 0xDC00 || low.wParam > 0xDFFF)
            return;
        ::PeekMessageW(&low, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE);
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(low.wParam) - 0xDC00);
    }
    ::SendMessageA(m_hWnd, WM_UNICHAR, c, msg.lParam);
}

void CEditWnd::OnPaint() {
    CPaintDC dc(m_hWnd);
    const RECT& rcPaint = dc.Info().rcPaint;
    CSelectObject selectFont(dc, m_hFont ? static_cast<HGDIOBJ>(m_hFont) : ::GetStockObject(SYSTEM_FONT));
    bool bStatic = ReadOnly() || !::IsWindowEnabled(m_hWnd);
    HBRUSH hBack = reinterpret_cast<HBRUSH>(::SendMessageA(::GetParent(m_hWnd), bStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                           reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                                                           reinterpret_cast<LPARAM>(m_hWnd)));
    if (!hBack) hBack = ::GetSysColorBrush(COLOR_WINDOW);
    if (!::IsWindowEnabled(m_hWnd)) ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::FillRect(dc, &rcPaint, hBack);
    ::IntersectClipRect(dc, m_rcFormat.left, m_rcFormat.top, m_rcFormat.right, m_rcFormat.bottom);
    ::SetBkMode(dc, TRANSPARENT);
    COLORREF crText = ::GetTextColor(dc), crSelText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    HBRUSH hSel = ::GetSysColorBrush(COLOR_HIGHLIGHT);
    std::size_t s = m_buf.SelMin(), e = m_buf.SelMax();
    int nRight = m_rcFormat.right - m_rcFormat.left + m_nXOffset;
    std::string line;
    std::vector<INT> dx;
    bool bColour = Colouring();
    CLexState st;
    if (bColour) {
        ResolveColours(hBack, crText);
        st = m_syntax.StateAt(CBufferSource(m_buf), static_cast<std::size_t>(m_nFirst));
    }
    for (std::int32_t nRow = 0; nRow <= VisibleLines(); ++nRow) {
        std::int32_t nLine = m_nFirst + nRow;
        int y = m_rcFormat.top + static_cast<int>(nRow) * m_nLineHeight;
        if (nLine >= static_cast<std::int32_t>(m_buf.LineCount()) || y >= rcPaint.bottom) break;
        bool bShown = y + m_nLineHeight > rcPaint.top;
        if (bColour) st = ColourLine(static_cast<std::size_t>(nLine), st, bShown);
        if (!bShown) continue;
        std::size_t nStart = m_buf.LineStart(static_cast<std::size_t>(nLine)), nEnd = m_buf.LineEnd(static_cast<std::size_t>(nLine));
        auto colourAt = [&](std::size_t q) { return bColour ? ColourAt(static_cast<std::size_t>(nLine), nStart, q, crText) : crText; };
        // Runs of characters alike in selection and colour and not tabs, drawn from the first that can show,
        // which a long line's scan reaches from its last mark on the left of the window.
        std::size_t p = nStart;
        long long x = 0;
        if (const CXMarks* m = Marks(static_cast<std::size_t>(nLine), nStart, nEnd, SIZE_MAX, m_nXOffset)) {
            const CXMark& mark = MarkBeforeX(*m, m_nXOffset);
            p += mark.nOffset;
            x = mark.x;
        }
        while (p < nEnd && x < nRight) {
            bool bSel = p >= s && p < e;
            COLORREF crRun = bSel ? crSelText : colourAt(p);
            line.clear(), dx.clear();
            long long x0 = x;
            std::size_t q = p;
            // A blank looks alike in every colour, so it never splits a run: fewer, longer runs to draw.
            while (q < nEnd && (q >= s && q < e) == bSel && (bSel || m_buf.At(q) == ' ' || colourAt(q) == crRun) && x < nRight) {
                char c = m_buf.At(q);
                std::size_t qNext;
                int w = CharWidthAt(q, x, qNext);
                if (c != '\t' && x + w > m_nXOffset) {
                    if (line.empty()) x0 = x;
                    for (std::size_t b = q; b < qNext; ++b) line += m_buf.At(b);
                    dx.push_back(w);
                } else if (c == '\t' && !line.empty()) {
                    break;
                }
                if (bSel && x + w > m_nXOffset) {
                    RECT rc{m_rcFormat.left + ClampX(x - m_nXOffset), y, m_rcFormat.left + ClampX(x + w - m_nXOffset),
                            y + m_nLineHeight};
                    ::FillRect(dc, &rc, hSel);
                }
                x += w;
                q = qNext;
                if (c == '\t') break;
            }
            if (!line.empty()) {
                ::SetTextColor(dc, crRun);
                DrawRun(dc, m_rcFormat.left + static_cast<int>(x0 - m_nXOffset), y, line, dx);
            }
            p = q;
        }
    }
    ::SetTextColor(dc, crText);
}

LRESULT CEditWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE: {
        auto* pcs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (pcs->lpszName && *pcs->lpszName) m_buf.SetText(pcs->lpszName);
        SetFormatRect();
        UpdateScrollBars();
        return 0;
    }
    case WM_SIZE:
        m_siVert.nMax = m_siHorz.nMax = -1; // a bar shown or hidden by the program arrives here
        SetFormatRect();
        ScrollTo(std::min(m_nFirst, std::max(std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - VisibleLines())), m_nXOffset);
        UpdateScrollBars();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam));
        ScrollCaret();
        UpdateScrollBars();
        if (LOWORD(lParam)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETTEXT: {
        const char* psz = reinterpret_cast<const char*>(lParam);
        unsigned n = m_buf.SetText(psz ? psz : "");
        m_syntax.Reset();
        if (n & (CEditBuffer::EDIT_ERRSPACE | CEditBuffer::EDIT_MAXTEXT)) {
            Notify(n & CEditBuffer::EDIT_MAXTEXT ? EN_MAXTEXT : EN_ERRSPACE);
            return FALSE;
        }
        m_nXOffset = 0;
        m_nTextWidth = -1;
        m_xMarks.clear();
        ScrollCaret();
        UpdateScrollBars();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return TRUE;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_buf.Length());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        std::size_t n = std::min(static_cast<std::size_t>(wParam) - 1, m_buf.Length());
        char* p = reinterpret_cast<char*>(lParam);
        m_buf.CopyTo(p, 0, n);
        p[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case EM_GETSEL: {
        auto s = static_cast<DWORD>(m_buf.SelMin()), e = static_cast<DWORD>(m_buf.SelMax());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = e;
        return s > 0xFFFF || e > 0xFFFF ? -1 : MAKELONG(s, e); // too far for one word: the pointers tell
    }
    case EM_QX_GETCARET:
        return static_cast<LRESULT>(m_buf.m_nSelEnd);
    case EM_SETSEL: {
        auto nStart = static_cast<std::int32_t>(static_cast<int>(wParam)), nEnd = static_cast<std::int32_t>(static_cast<int>(lParam));
        std::size_t os = m_buf.m_nSelStart, oe = m_buf.m_nSelEnd;
        m_buf.SetSel(nStart, nEnd);
        std::size_t ns = m_buf.m_nSelStart, ne = m_buf.m_nSelEnd;
        m_buf.m_nSelStart = os, m_buf.m_nSelEnd = oe;
        SetSel(ns, ne);
        ScrollCaret(); // as the system control does, though EM_SCROLLCARET exists for it
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSel(lParam ? reinterpret_cast<const char*>(lParam) : "", wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(m_buf.LineCount());
    case EM_LINEFROMCHAR: {
        std::size_t p = static_cast<int>(wParam) < 0 ? m_buf.SelMin() : static_cast<std::size_t>(wParam);
        return static_cast<LRESULT>(m_buf.LineFromPos(std::min(p, m_buf.Length())));
    }
    case EM_LINEINDEX: {
        std::int32_t nLine = static_cast<int>(wParam);
        if (nLine < 0) nLine = static_cast<std::int32_t>(m_buf.LineFromPos(m_buf.m_nSelEnd));
        if (static_cast<std::size_t>(nLine) >= m_buf.LineCount()) return -1;
        return static_cast<LRESULT>(m_buf.LineStart(static_cast<std::size_t>(nLine)));
    }
    case EM_LINELENGTH: {
        if (static_cast<int>(wParam) < 0) {
            // The unselected rest of the lines the selection touches.
            std::size_t s = m_buf.SelMin(), e = m_buf.SelMax();
            return static_cast<LRESULT>(s - m_buf.LineStart(m_buf.LineFromPos(s)) + m_buf.LineEnd(m_buf.LineFromPos(e)) - e);
        }
        std::size_t p = static_cast<std::size_t>(wParam);
        if (p > m_buf.Length()) return 0;
        return static_cast<LRESULT>(m_buf.LineLength(m_buf.LineFromPos(p)));
    }
    case EM_GETLINE: {
        std::size_t nLine = static_cast<std::size_t>(wParam);
        if (nLine >= m_buf.LineCount() || !lParam) return 0;
        std::size_t nSize = *reinterpret_cast<const WORD*>(lParam);
        std::size_t n = std::min(nSize, m_buf.LineLength(nLine));
        m_buf.CopyTo(reinterpret_cast<char*>(lParam), m_buf.LineStart(nLine), n);
        return static_cast<LRESULT>(n);
    }
    case EM_GETTEXTRANGE: {
        // As the rich edit control answers it: cpMax -1 is the text's end; the copy ends with a NUL.
        auto* pRange = reinterpret_cast<TEXTRANGEA*>(lParam);
        if (!pRange || !pRange->lpstrText) return 0;
        std::size_t nLength = m_buf.Length();
        std::size_t nFrom = std::min(static_cast<std::size_t>(std::max(pRange->chrg.cpMin, LONG(0))), nLength);
        std::size_t nTo = pRange->chrg.cpMax < 0 ? nLength : std::min(static_cast<std::size_t>(pRange->chrg.cpMax), nLength);
        std::size_t n = nTo > nFrom ? nTo - nFrom : 0;
        m_buf.CopyTo(pRange->lpstrText, nFrom, n);
        pRange->lpstrText[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case EM_QX_SETUNDOBOUND:
        m_buf.History().SetBound(static_cast<std::size_t>(wParam));
        return 0;
    case EM_QX_GETUNDOBOUND:
        return static_cast<LRESULT>(m_buf.History().Bound());
    case EM_GETFIRSTVISIBLELINE:
        return m_nFirst;
    case EM_LINESCROLL: {
        std::int32_t nMaxFirst = std::max(std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - VisibleLines());
        std::int32_t nFirst = std::clamp(m_nFirst + static_cast<std::int32_t>(static_cast<int>(lParam)), std::int32_t{0}, nMaxFirst);
        int nX = m_nXOffset;
        if (static_cast<int>(wParam) != 0) // the widest line is measured only when asked to go sideways
            nX = std::clamp(nX + static_cast<int>(wParam) * m_nAveChar, 0, std::max(m_nXOffset, TextWidth()));
        ScrollTo(nFirst, nX);
        return TRUE;
    }
    case EM_SCROLLCARET:
        ScrollCaret();
        return TRUE;
    case EM_POSFROMCHAR: {
        std::size_t p = static_cast<std::size_t>(wParam);
        if (p > m_buf.Length()) return -1;
        std::int32_t nRow = static_cast<std::int32_t>(m_buf.LineFromPos(p)) - m_nFirst;
        int x = m_rcFormat.left + XOfPos(p) - m_nXOffset, y = m_rcFormat.top + static_cast<int>(nRow) * m_nLineHeight;
        return MAKELONG(static_cast<short>(x), static_cast<short>(y));
    }
    case EM_CHARFROMPOS: {
        std::size_t p = PosFromPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return MAKELONG(static_cast<WORD>(p), static_cast<WORD>(m_buf.LineFromPos(p)));
    }
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = m_rcFormat;
        return 0;
    case EM_SETTABSTOPS: {
        const int* pTabs = reinterpret_cast<const int*>(lParam);
        m_tabs.assign(pTabs, pTabs + (pTabs ? wParam : 0));
        m_nTextWidth = -1;
        m_xMarks.clear();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETREADONLY: {
        DWORD dwStyle = Style();
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, wParam ? dwStyle | ES_READONLY : dwStyle & ~static_cast<DWORD>(ES_READONLY));
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return m_buf.IsModified();
    case EM_SETMODIFY:
        m_buf.SetModified(wParam != 0);
        return 0;
    case EM_CANUNDO:
        return m_buf.CanUndo();
    case EM_CANREDO:
        return m_buf.CanRedo();
    case EM_UNDO:
    case WM_UNDO:
    case EM_REDO: {
        // One step of the history, from whoever asks: a program that sends EM_UNDO twice goes back
        // two steps rather than undoing its undo.
        bool bRedo = nMsg == EM_REDO;
        if (ReadOnly()) return !(bRedo ? m_buf.CanRedo() : m_buf.CanUndo());
        return Undo(bRedo);
    }
    case EM_STOPGROUPTYPING:
        m_buf.SealUndo();
        return 0;
    case EM_EMPTYUNDOBUFFER:
        m_buf.EmptyUndo();
        return 0;
    case EM_SETLIMITTEXT:
        m_buf.SetLimit(static_cast<std::size_t>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_buf.m_nLimit);
    case WM_CUT:
        Copy();
        if (!ReadOnly()) ReplaceSel("", true);
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (!ReadOnly()) ReplaceSel("", true);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        if (m_bUtf8) TakeTypedCharacter();
        return 0;
    case WM_CHAR:
        if (m_bUtf8 && wParam >= 0x80 && wParam <= 0xFF) {
            // A code-page character typed into UTF-8 text.
            char c = static_cast<char>(wParam);
            WCHAR w[2];
            int n = ::MultiByteToWideChar(CP_ACP, 0, &c, 1, w, 2);
            if (n > 0) OnUnicodeChar(w[0]);
            return 0;
        }
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_SYSCHAR:
        if (wParam == '\b' && (lParam & (1 << 29))) { // Alt+Backspace
            if (!ReadOnly()) Undo();
            return 0;
        }
        break;
    case WM_UNICHAR:
        if (wParam == UNICODE_NOCHAR) return TRUE;
        if (wParam < 0x80)
            OnChar(static_cast<char>(wParam));
        else
            OnUnicodeChar(static_cast<char32_t>(wParam));
        return 0;
    case EM_SETUTF8:
        if (m_bUtf8 != (wParam != 0)) {
            m_bUtf8 = wParam != 0;
            m_nTextWidth = -1;
            m_xMarks.clear();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            UpdateScrollBars();
            PlaceCaret();
        }
        return 0;
    case EM_GETUTF8:
        return m_bUtf8;
    case WM_SETFOCUS:
        m_bFocus = true;
        ::CreateCaret(m_hWnd, nullptr, 1, m_nLineHeight);
        PlaceCaret();
        ::ShowCaret(m_hWnd);
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_bFocus = false;
        ::DestroyCaret();
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!m_bFocus) ::SetFocus(m_hWnd);
        std::size_t p = PosFromPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        SetSel((wParam & MK_SHIFT) ? m_buf.m_nSelStart : p, p);
        ScrollCaret();
        ::SetCapture(m_hWnd);
        m_bDragging = true;
        ::SetTimer(m_hWnd, TIMER_DRAG, 100, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            std::size_t p = PosFromPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            SetSel(m_buf.m_nSelStart, p);
        }
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_DRAG && m_bDragging) {
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(m_hWnd, &pt);
            std::int32_t dy = pt.y < m_rcFormat.top ? -1 : pt.y >= m_rcFormat.bottom ? 1 : 0;
            int dx = pt.x < m_rcFormat.left ? -m_nAveChar : pt.x >= m_rcFormat.right ? m_nAveChar : 0;
            if (dy || dx) {
                ScrollTo(std::clamp(m_nFirst + dy, std::int32_t{0}, std::max(std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - VisibleLines())),
                         std::max(0, m_nXOffset + dx));
                SetSel(m_buf.m_nSelStart, PosFromPoint(pt.x, pt.y));
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_bDragging) ::ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        m_bDragging = false;
        ::KillTimer(m_hWnd, TIMER_DRAG);
        return 0;
    case WM_LBUTTONDBLCLK: {
        // Words end at blanks; the blanks after a word go with it.
        std::size_t p = m_buf.m_nSelEnd, s = p, e = p, n = m_buf.Length();
        while (s > 0 && !IsBlank(m_buf.At(s - 1))) --s;
        while (e < n && !IsBlank(m_buf.At(e))) ++e;
        while (e < n && (m_buf.At(e) == ' ' || m_buf.At(e) == '\t')) ++e;
        SetSel(s, e);
        ScrollCaret();
        return 0;
    }
    case WM_MOUSEWHEEL: {
        UINT nLines = 3;
        ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
        std::int32_t dy = -static_cast<short>(HIWORD(wParam)) * static_cast<std::int32_t>(nLines) / WHEEL_DELTA;
        std::int32_t nMaxFirst = std::max(std::int32_t{0}, static_cast<std::int32_t>(m_buf.LineCount()) - VisibleLines());
        ScrollTo(std::clamp(m_nFirst + dy, std::int32_t{0}, nMaxFirst), m_nXOffset);
        return 0;
    }
    case WM_VSCROLL:
        OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills the background itself, without flicker
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CONTEXTMENU:
        return 0; // the edit window shows its own menu on the right button
    case WM_ENABLE:
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    }
    return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK EditWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pEdit = reinterpret_cast<CEditWnd*>(::GetWindowLongPtrA(hWnd, 0));
    if (nMsg == WM_NCCREATE) {
        pEdit = new (std::nothrow) CEditWnd(hWnd);
        if (!pEdit) return FALSE;
        ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(pEdit));
    }
    if (!pEdit) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, 0, 0);
        delete pEdit;
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    if (nMsg == WM_NCCREATE) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam) && pEdit;
    try {
        return pEdit->WindowProc(nMsg, wParam, lParam);
    } catch (const std::bad_alloc&) {
        // A copy for a paint or a line query ran out of memory: the text itself is whole.
        ::SendMessageA(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hWnd)), EN_ERRSPACE),
                       reinterpret_cast<LPARAM>(hWnd));
        return 0;
    }
}

void* ReserveTextPages(std::size_t nBytes) { return ::VirtualAlloc(nullptr, nBytes, MEM_RESERVE, PAGE_NOACCESS); }
bool CommitTextPages(void* p, std::size_t nBytes) { return ::VirtualAlloc(p, nBytes, MEM_COMMIT, PAGE_READWRITE) != nullptr; }
void ReleaseTextPages(void* p, std::size_t) { ::VirtualFree(p, 0, MEM_RELEASE); }
const CTextPages SYSTEM_TEXT_PAGES{ReserveTextPages, CommitTextPages, ReleaseTextPages};

} // namespace

bool RegisterEditWindowClass() {
    SetTextPages(&SYSTEM_TEXT_PAGES); // large texts grow in place
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = EditWndProc;
    wc.cbWndExtra = sizeof(CEditWnd*);
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = EDIT_WINDOW_CLASS;
    return ::RegisterClassA(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

namespace {
CEditWnd* EditFromHandle(HWND hEdit) {
    char szClass[32] = "";
    ::GetClassNameA(hEdit, szClass, sizeof szClass);
    if (std::string_view(szClass) != EDIT_WINDOW_CLASS) return nullptr;
    return reinterpret_cast<CEditWnd*>(::GetWindowLongPtrA(hEdit, 0));
}
} // namespace

void SetEditColouring(HWND hEdit, ELanguage nLang, const CSyntaxSettings& s) {
    if (CEditWnd* pEdit = EditFromHandle(hEdit)) pEdit->SetColouring(nLang, s);
}

void SetEditHighlight(HWND hEdit, CEditHighlight highlight) {
    if (CEditWnd* pEdit = EditFromHandle(hEdit)) pEdit->SetHighlight(std::move(highlight));
}
