// The portable state of a file view: caret and selection, top line and left column, scroll
// arithmetic, the mouse's point-to-position and automatic scrolling. The window draws and calls in.
#pragma once

#include <cstdint>
#include <functional>

// The views' private messages: navigation (no parameters), the position report and the column conversions.
enum : unsigned {
    UM_FILESTART = 0x7EA,
    UM_FILEEND = 0x7EB,
    UM_LINESTART = 0x7EC,
    UM_LINEEND = 0x7ED,
    UM_PAGEUP = 0x7EE,
    UM_PAGEDOWN = 0x7EF,
    UM_PAGELEFT = 0x7F0,
    UM_PAGERIGHT = 0x7F1,
    UM_SCROLLDOWN = 0x7F2,
    UM_SCROLLUP = 0x7F3,
    UM_LINEUP = 0x7F4,
    UM_LINEDOWN = 0x7F5,
    UM_CHARLEFT = 0x7F6,
    UM_CHARRIGHT = 0x7F7,
    UM_REPORTPOS = 0x7F8,  // wParam character column, lParam line
    UM_DISPTOCHAR = 0x7F9, // lParam a CViewPos: character column from display column
    UM_CHARTODISP = 0x7FA, // lParam a CViewPos: display column from character column
};

// The navigation keys by their virtual-key codes, which are the same numbers on every system we build for.
enum : unsigned {
    VIEWKEY_PRIOR = 0x21,
    VIEWKEY_NEXT = 0x22,
    VIEWKEY_END = 0x23,
    VIEWKEY_HOME = 0x24,
    VIEWKEY_LEFT = 0x25,
    VIEWKEY_UP = 0x26,
    VIEWKEY_RIGHT = 0x27,
    VIEWKEY_DOWN = 0x28,
};
// The navigation message a key sends, 0 for any other key.
unsigned NavigationForKey(unsigned nKey, bool bCtrl);

inline constexpr std::int32_t VIEW_PAGE_COLUMNS = 15;  // a horizontal page
inline constexpr int VIEW_SCROLL_RANGE = 1000;         // the vertical bar shows thousandths of the file
inline constexpr int VIEW_AUTOSCROLL_FAST = 100;       // ms, the mouse more than a cell beyond the edge
inline constexpr int VIEW_AUTOSCROLL_SLOW = 300;       // ms, the mouse just beyond it

struct CViewPos {
    std::int64_t m_nLine = 0; // record number; may equal the record count (the empty line after the last)
    std::int32_t m_nChar = 0; // byte in the record
    std::int32_t m_nDisp = 0; // screen cell of that byte
    bool SamePlace(const CViewPos& other) const { return m_nLine == other.m_nLine && m_nChar == other.m_nChar; }
};

// What the model needs from the derived view: its records and their column conversions.
class CViewText {
public:
    virtual ~CViewText() = default;
    virtual std::int64_t RecordCount() = 0;
    virtual std::int32_t RecordLength(std::int64_t nLine) = 0;
    virtual std::int32_t DisplayWidth(std::int64_t nLine) = 0;
    virtual void CharToDisp(CViewPos& pos) = 0; // limits the character column, sets the display column
    virtual void DispToChar(CViewPos& pos) = 0; // the character at the display column, and the cell it starts
    // The character column one character on (nDir 1) or back (-1) from nChar; a character may be
    // several bytes. May go one past either end of the line, which the caller takes as a line change.
    virtual std::int32_t StepChar(std::int64_t, std::int32_t nChar, int nDir) { return nChar + nDir; }
};

enum class ViewScroll { lineUp, lineDown, pageUp, pageDown, thumbPosition, thumbTrack, top, bottom };

class CViewState {
public:
    explicit CViewState(CViewText& text) : m_text(text) {}

    // Cell size and client size in pixels; the text starts one character in from the left.
    void SetMetrics(int nCharWidth, int nLineHeight);
    void Resize(int nWidth, int nHeight);

    void Navigate(unsigned nMessage); // one of UM_FILESTART to UM_CHARRIGHT

    // What a key did to the selection: the lines whose highlight changed want repainting.
    struct CKeyMove {
        bool m_bNavigation = false; // a navigation key; any other key did nothing
        bool m_bRepaint = false;    // lines m_nFrom to m_nTo (either order) changed their highlight
        std::int64_t m_nFrom = 0;
        std::int64_t m_nTo = 0;
    };
    // A navigation key: with Shift the selection grows or shrinks from the anchor, without it the
    // highlight goes and the anchor follows the caret. navigate carries out the key's navigation
    // message (a window sends it to itself, so a derived view's own moves apply); Navigate when empty.
    CKeyMove KeyDown(unsigned nKey, bool bCtrl, bool bShift, const std::function<void(unsigned)>& navigate = {});
    bool VScroll(ViewScroll code, std::int64_t nPosition = 0); // true when the top line changed
    bool HScroll(ViewScroll code, std::int32_t nPosition = 0); // true when the left column changed
    int VThumb() const;                                        // 0 to VIEW_SCROLL_RANGE
    void BringCaretLineIntoView(bool bCentre);
    bool KeepCaretColumnInView();                              // true when it scrolled
    void GotoPosition(std::int64_t nLine, std::int32_t nColumn);

    bool IsCaretVisible() const;
    int CaretX() const { return m_nTextLeft + (m_caret.m_nDisp - m_nLeftColumn) * m_nCharWidth; }
    int CaretY() const { return m_nTextTop + static_cast<int>(m_caret.m_nLine - m_nTopLine) * m_nLineHeight; }
    // The position under a point of the client area; false outside the text.
    bool PointToPosition(int x, int y, CViewPos& pos);

    struct CAutoScroll {
        bool m_bActive = false;
        ViewScroll m_code = ViewScroll::lineDown; // lineUp: up or left; lineDown: down or right
        bool m_bVertical = true;
        int m_nInterval = 0;                      // ms
    };
    // While the mouse drags outside the text: which way to scroll and how often.
    CAutoScroll AutoScrollFor(int x, int y) const;
    void AutoScrollStep(const CAutoScroll& scroll);

    bool HasSelection() const { return !m_anchor.SamePlace(m_caret); }
    int SelectionKind() const; // 0 none, 1 within one line, 2 across lines

    std::int64_t m_nTopLine = 0;
    std::int32_t m_nLeftColumn = 0;
    std::int32_t m_nVisibleColumns = 1;
    std::int32_t m_nVisibleLines = 1;
    std::int32_t m_nColumnLimit = 1; // widest display column, set by the derived view
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nTextLeft = 8, m_nTextTop = 0, m_nTextRight = 8, m_nTextBottom = 0;
    CViewPos m_anchor;   // fixed end of the selection
    CViewPos m_caret;    // moving end
    CViewPos m_previous; // where the last jump started
    bool m_bRepaint = false; // the window should repaint its text; the caller clears it

private:
    std::int64_t Records() { return m_text.RecordCount(); }
    void Convert() { m_text.CharToDisp(m_caret); }

    CViewText& m_text;
};
