// The tool bar: its window, image strips, drawing and mouse handling.
#include "app/qxtoolbar.h"
#include "framework/winapp.h"

#include <commctrl.h>
#include <algorithm>

namespace {

// This class name is registered by CQxToolBar::Create and passed to CreateEx, so the two uses must
// match.
const char TOOLBAR_CLASS[] = "OrbeldToolBar";

// The pixels of a bitmap as 32-bit BGRX rows, top row first.
std::vector<DWORD> ReadPixels(HDC hDC, HBITMAP hBitmap, int& cx, int& cy) {
    BITMAP bm{};
    ::GetObjectA(hBitmap, sizeof bm, &bm);
    cx = bm.bmWidth;
    cy = bm.bmHeight;
    BITMAPINFO bi{};
    // The negative height asks GetDIBits for a top-down layout, so row 0 of the vector is the top
    // of the bitmap. On failure the vector is emptied, and callers treat empty as failure.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> px(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy));
    if (!::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(cy), px.data(), &bi, DIB_RGB_COLORS)) px.clear();
    return px;
}

// Moves a COLORREF, stored as 0x00BBGGRR, into the 0x00RRGGBB order of a 32-bit DIB pixel. Red
// 0x0000FF becomes 0xFF0000.
DWORD ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Writes a strip's worth of 32-bit pixels into a memory DC.
bool WritePixels(HDC hDC, const std::vector<DWORD>& px, int cx, int cy) {
    BITMAPINFO bi{};
    // The same top-down header as ReadPixels, so vectors built row by row from the top land the
    // right way up.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return ::SetDIBitsToDevice(hDC, 0, 0, static_cast<DWORD>(cx), static_cast<DWORD>(cy), 0, 0, 0,
                               static_cast<UINT>(cy), px.data(), &bi, DIB_RGB_COLORS) != 0;
}

void Line(HDC hDC, int x0, int y0, int x1, int y1) {
    ::MoveToEx(hDC, x0, y0, nullptr);
    ::LineTo(hDC, x1, y1);
}

} // namespace

// ---- buttons ----

void CToolButton::Draw(CQxToolBar& bar, HDC hDC) {
    // R and B are the last pixel columns and rows inside the item's rectangle, because the right
    // and bottom edges are exclusive.
    const int L = m_rc.left, T = m_rc.top, R = m_rc.right - 1, B = m_rc.bottom - 1;
    // A button is drawn down while the mouse holds it, or while it is latched with state 1.
    const bool bDown = m_bPressed || m_nState == 1;
    {
        CSelectObject pen(hDC, bar.FramePen());
        // Each side starts or ends one pixel short of its corner, so the frame has clipped
        // corners.
        Line(hDC, L + 1, T, R, T);
        Line(hDC, R, T + 1, R, B);
        Line(hDC, R - 1, B, L, B);
        Line(hDC, L, B - 1, L, T);
    }
    // A raised colour button gets a highlight on its left and top and a shadow on its right and
    // bottom. An enabled one gets a second, inner shadow line.
    if (bar.IsColour() && !bDown) {
        CSelectObject pen(hDC, bar.HighlightPen());
        ::MoveToEx(hDC, L + 1, B - 1, nullptr);
        ::LineTo(hDC, L + 1, T + 1);
        ::LineTo(hDC, R, T + 1);
        CSelectObject shadow(hDC, bar.ShadowPen());
        ::MoveToEx(hDC, R - 1, T + 1, nullptr);
        ::LineTo(hDC, R - 1, B - 1);
        ::LineTo(hDC, L, B - 1);
        if (m_bEnabled) {
            ::MoveToEx(hDC, R - 2, T + 2, nullptr);
            ::LineTo(hDC, R - 2, B - 2);
            ::LineTo(hDC, L + 1, B - 2);
        }
    } else if (bar.IsColour() && m_bEnabled) {
        // A pushed colour button gets a shadow along its top and left instead, which makes it look
        // sunk.
        CSelectObject pen(hDC, bar.ShadowPen());
        ::MoveToEx(hDC, L + 1, B - 1, nullptr);
        ::LineTo(hDC, L + 1, T + 1);
        ::LineTo(hDC, R + 1, T + 1);
    }
    // A pressed image moves one pixel down and right, as the eye expects of a pushed key.
    const int nShift = bDown && m_bEnabled ? 1 : 0;
    ::BitBlt(hDC, L + 2 + nShift, T + 2 + nShift, CQxToolBar::IMAGE_W - nShift, CQxToolBar::IMAGE_H - nShift,
             m_bEnabled ? bar.EnabledStrip() : bar.DisabledStrip(), CQxToolBar::IMAGE_W * m_nImage, 0, SRCCOPY);
    // A latched button that is not being held has its inside inverted on colour displays, which
    // tells it apart from a pushed one.
    if (bar.IsColour() && m_nState == 1 && !m_bPressed) {
        RECT rc{L + 2, T + 2, R - 1, B - 1};
        ::InvertRect(hDC, &rc);
    }
    // Monochrome displays have no shadows, so a down button is shown by inverting its whole
    // rectangle.
    if (!bar.IsColour() && bDown) {
        RECT rc{L + 1, T + 1, R + 1, B + 1};
        ::InvertRect(hDC, &rc);
    }
}

// ---- the bar ----

bool CQxToolBar::MakeDrawingObjects() {
    {
        CClientDC dc(nullptr);
        int nColours = ::GetDeviceCaps(dc, NUMCOLORS);
        // NUMCOLORS gives -1 on displays deeper than 8 bits, which count as colour. A display with
        // exactly two colours is treated as monochrome and uses the menu colour for the face.
        m_bColour = nColours == -1 || nColours > 2; // -1: a true-colour display
    }
    m_nBorder = ::GetSystemMetrics(SM_CYBORDER);
    m_brFace.Reset(::CreateSolidBrush(::GetSysColor(m_bColour ? COLOR_BTNFACE : COLOR_MENU)));
    m_penFrame.Reset(::CreatePen(PS_SOLID, m_nBorder, ::GetSysColor(COLOR_WINDOWFRAME)));
    m_penShadow.Reset(::CreatePen(PS_SOLID, m_nBorder, ::GetSysColor(COLOR_BTNSHADOW)));
    m_penHighlight.Reset(::CreatePen(PS_SOLID, m_nBorder, ::GetSysColor(COLOR_BTNHIGHLIGHT)));
    // The pens are as wide as one border unit, so lines scale with SM_CYBORDER.
    return m_brFace && m_penFrame && m_penShadow && m_penHighlight;
}

bool CQxToolBar::Create(DWORD dwStyle, HWND hParent, UINT nColourBitmap, UINT nMonoBitmap) {
    // A second Create first tears down whatever the earlier one made.
    Destroy();
    m_hParent = hParent;
    m_nColourBitmap = nColourBitmap;
    m_nMonoBitmap = nMonoBitmap;
    m_dwStyle = dwStyle;
    m_bVisible = false;
    if (!MakeDrawingObjects()) return false;
    m_nItemHeight = 21;
    m_nItemTop = 2 * m_nBorder;
    // With a border of 1, the bar is 28 pixels high, and items are 21 pixels high, 2 pixels down.
    m_nBarHeight = 21 + 7 * m_nBorder;
    if (!RegisterWindowClass(TOOLBAR_CLASS, 0, nullptr, nullptr)) return false;
    RECT rc{};
    ::GetClientRect(hParent, &rc);
    if (!CreateEx(0, TOOLBAR_CLASS, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, rc.right, m_nBarHeight, hParent, nullptr))
        return false;
    {
        CClientDC dc(m_hWnd);
        m_dcEnabled.Reset(::CreateCompatibleDC(dc));
        m_dcDisabled.Reset(::CreateCompatibleDC(dc));
        m_bmEnabled.Reset(::CreateCompatibleBitmap(dc, IMAGE_W * IMAGE_COUNT, IMAGE_H));
        m_bmDisabled.Reset(::CreateCompatibleBitmap(dc, IMAGE_W * IMAGE_COUNT, IMAGE_H));
    }
    // Any failed GDI object undoes the whole creation through Destroy.
    if (!m_dcEnabled || !m_dcDisabled || !m_bmEnabled || !m_bmDisabled) {
        Destroy();
        return false;
    }
    // The old bitmaps are kept, so Destroy can select them back before the strips are freed.
    m_hOldEnabled = ::SelectObject(m_dcEnabled, m_bmEnabled);
    m_hOldDisabled = ::SelectObject(m_dcDisabled, m_bmDisabled);
    if (!BuildImages()) {
        Destroy();
        return false;
    }
    m_hTips = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    return true;
}

bool CQxToolBar::BuildImages() {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    CBitmapHandle mono(::LoadBitmapA(hInst, MAKEINTRESOURCEA(m_nMonoBitmap)));
    if (!mono) return false;
    // One strip holds IMAGE_COUNT images of IMAGE_W pixels each, side by side. Button m_nImage is
    // copied from x offset IMAGE_W × m_nImage.
    const int cx = IMAGE_W * IMAGE_COUNT, cy = IMAGE_H;
    const DWORD face = ToPixel(::GetSysColor(COLOR_BTNFACE));
    int mx = 0, my = 0;
    std::vector<DWORD> monoPx = ReadPixels(m_dcEnabled, mono, mx, my);
    if (monoPx.empty()) return false;

    // The strip starts filled with the face colour. Where a loaded bitmap is smaller than the
    // strip, the rest stays face.
    std::vector<DWORD> enabled(static_cast<std::size_t>(cx) * cy, ToPixel(::GetSysColor(m_bColour ? COLOR_BTNFACE : COLOR_MENU)));
    if (m_bColour) {
        CBitmapHandle colour(::LoadBitmapA(hInst, MAKEINTRESOURCEA(m_nColourBitmap)));
        int bx = 0, by = 0;
        std::vector<DWORD> px = colour ? ReadPixels(m_dcEnabled, colour, bx, by) : std::vector<DWORD>{};
        if (px.empty()) return false;
        // Pure blue is where the button face shows through.
        for (int y = 0; y < std::min(cy, by); ++y)
            for (int x = 0; x < std::min(cx, bx); ++x) {
                DWORD p = px[static_cast<std::size_t>(y * bx + x)] & 0xFFFFFF;
                if (p != 0x0000FF) enabled[static_cast<std::size_t>(y * cx + x)] = p;
            }
    } else {
        // Without colour, the monochrome images are copied as they are.
        for (int y = 0; y < std::min(cy, my); ++y)
            for (int x = 0; x < std::min(cx, mx); ++x)
                enabled[static_cast<std::size_t>(y * cx + x)] = monoPx[static_cast<std::size_t>(y * mx + x)] & 0xFFFFFF;
    }
    // Disabled: engraved from the monochrome images, black being the picture.
    auto fg = [&](int x, int y) {
        // Anything outside the monochrome bitmap counts as background, so the neighbour test may
        // look one past the edge.
        return x < mx && y < my && (monoPx[static_cast<std::size_t>(y * mx + x)] & 0xFFFFFF) == 0;
    };
    std::vector<DWORD> disabled(static_cast<std::size_t>(cx) * cy, face);
    const DWORD hi = ToPixel(::GetSysColor(COLOR_BTNHIGHLIGHT)), sh = ToPixel(::GetSysColor(COLOR_BTNSHADOW));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            // A picture pixel whose lower-right neighbour is background gets the highlight. A
            // background pixel whose lower-right neighbour is picture gets the shadow. For
            // example, a single black pixel at (3,3) gives highlight at (3,3) and shadow at (2,2).
            bool bHere = fg(x, y), bNext = fg(x + 1, y + 1);
            if (bHere && !bNext) disabled[static_cast<std::size_t>(y * cx + x)] = hi;
            if (!bHere && bNext) disabled[static_cast<std::size_t>(y * cx + x)] = sh;
        }
    return WritePixels(m_dcEnabled, enabled, cx, cy) && WritePixels(m_dcDisabled, disabled, cx, cy);
}

void CQxToolBar::Destroy() {
    // The captured pointer is cleared first, since the items it points into are freed on the next
    // line.
    m_pCaptured = nullptr;
    m_items.clear();
    if (m_hTips) ::DestroyWindow(m_hTips);
    m_hTips = nullptr;
    if (m_hWnd) DestroyWindow();
    // The strips are selected out before they are freed, because a bitmap still selected into a DC
    // cannot be deleted.
    if (m_dcEnabled && m_hOldEnabled) ::SelectObject(m_dcEnabled, m_hOldEnabled);
    if (m_dcDisabled && m_hOldDisabled) ::SelectObject(m_dcDisabled, m_hOldDisabled);
    m_hOldEnabled = m_hOldDisabled = nullptr;
    m_dcEnabled.Reset();
    m_dcDisabled.Reset();
    m_bmEnabled.Reset();
    m_bmDisabled.Reset();
    m_bVisible = false;
}

int CQxToolBar::Layout(int cxParent, int) {
    // The bar always spans the parent's full width at its fixed height, and that height is what
    // LayoutClient subtracts.
    if (m_hWnd) ::MoveWindow(m_hWnd, 0, 0, cxParent, m_nBarHeight, TRUE);
    return m_nBarHeight;
}

void CQxToolBar::Show(bool bShow) {
    if (!m_hWnd) return;
    // The tips are rebuilt before the bar appears, which covers items added while it was hidden.
    if (bShow) UpdateTips();
    ::ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
    if (bShow) ::UpdateWindow(m_hWnd);
    m_bVisible = bShow;
}

bool CQxToolBar::SysColorChange() {
    // Pens, brush and both strips are made again, so the bar follows the new system colours.
    if (!MakeDrawingObjects() || !BuildImages()) return false;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

bool CQxToolBar::InsertBefore(std::unique_ptr<CToolItem> item, UINT nId, bool bAppend) {
    // When nId matches no item, find_if returns the end and the item is appended. Once MAX_ITEMS
    // items exist, inserts fail.
    if (!item || static_cast<int>(m_items.size()) >= MAX_ITEMS) return false;
    auto it = bAppend ? m_items.end()
                      : std::find_if(m_items.begin(), m_items.end(), [&](auto& p) { return p->m_nId == nId; });
    std::size_t nAt = static_cast<std::size_t>(it - m_items.begin());
    m_items.insert(it, std::move(item));
    Relayout(nAt);
    return true;
}

bool CQxToolBar::RemoveById(UINT nId) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](auto& p) { return p->m_nId == nId; });
    if (it == m_items.end()) return false;
    // The capture pointer is cleared before ReleaseCapture, so the WM_CAPTURECHANGED this causes
    // finds nothing to cancel and never reaches the removed item.
    if (m_pCaptured == it->get()) {
        m_pCaptured = nullptr;
        ::ReleaseCapture();
    }
    std::size_t nAt = static_cast<std::size_t>(it - m_items.begin());
    m_items.erase(it);
    Relayout(nAt);
    return true;
}

// Places the items from nFrom on, each after the one before, and repaints from there to the end.
void CQxToolBar::Relayout(std::size_t nFrom) {
    // Layout continues from the right edge of the item before nFrom, or from 0 at the start. Items
    // before nFrom keep their places.
    int x = nFrom ? static_cast<int>(m_items[nFrom - 1]->m_rc.right) : 0;
    for (std::size_t i = nFrom; i < m_items.size(); ++i) {
        CToolItem& item = *m_items[i];
        item.m_rc = {x, m_nItemTop, x + item.m_nWidth, m_nItemTop + m_nItemHeight};
        x += item.m_nWidth;
    }
    if (m_hWnd) {
        RECT rc{};
        ::GetClientRect(m_hWnd, &rc);
        // Only the region from the first moved item to the right edge is repainted.
        rc.left = nFrom ? m_items[nFrom - 1]->m_rc.right : 0;
        ::InvalidateRect(m_hWnd, &rc, TRUE);
    }
    // The tips are made again whole: a bar being filled before it shows gets them once, at Show.
    if (m_bVisible) UpdateTips();
}

void CQxToolBar::UpdateTips() {
    if (!m_hTips) return;
    TTTOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    // Each pass deletes the tool at index 0, so the next call at index 0 finds the following one,
    // until none are left.
    while (::SendMessageA(m_hTips, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti)))
        ::SendMessageA(m_hTips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    for (const auto& item : m_items) {
        // Only buttons get tips, and each tip's text is the string resource with the button's
        // command ID.
        if (!item->IsButton()) continue;
        std::string text = LoadResString(item->m_nId);
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = item->m_nId;
        tool.rect = item->m_rc;
        tool.hinst = nullptr;
        tool.lpszText = text.data();
        ::SendMessageA(m_hTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

CToolItem* CQxToolBar::Find(UINT nId) const {
    for (const auto& item : m_items)
        if (item->m_nId == nId) return item.get();
    return nullptr;
}

void CQxToolBar::EnableById(UINT nId, bool bEnable) {
    CToolItem* pItem = Find(nId);
    // Nothing is repainted when the state is unchanged or the ID is unknown.
    if (!pItem || pItem->m_bEnabled == bEnable) return;
    pItem->m_bEnabled = bEnable;
    Repaint(*pItem);
}

void CQxToolBar::Repaint(const CToolItem& item) {
    if (!m_hWnd) return;
    // The item's rectangle is grown by one pixel on the right and bottom, the same area OnPaint
    // tests, so the two agree on what an item covers.
    RECT rc = item.m_rc;
    ++rc.right;
    ++rc.bottom;
    ::InvalidateRect(m_hWnd, &rc, TRUE);
}

void CQxToolBar::Press(CToolItem& item, bool bPressed) {
    // m_bShownPressed records whether the captured item is drawn pushed, so a mouse move only
    // repaints when that changes.
    m_bShownPressed = bPressed;
    item.m_bPressed = bPressed;
    Repaint(item);
}

CToolItem* CQxToolBar::ItemAt(POINT pt) const {
    for (const auto& item : m_items)
        if (item->HitTest(pt)) return item.get();
    return nullptr;
}

void CQxToolBar::OnPaint() {
    // The paint DC is taken even when the bar is hidden, so the update region is validated and
    // WM_PAINT does not repeat.
    CPaintDC dc(m_hWnd);
    if (!m_bVisible) return;
    const RECT& rcPaint = dc.Info().rcPaint;
    ::FillRect(dc, &rcPaint, m_brFace);
    {
        CSelectObject pen(dc, m_penFrame);
        // The bottom frame line, with a shadow line above it on colour displays, separates the bar
        // from the client below it.
        Line(dc, rcPaint.left, m_nBarHeight - 1, rcPaint.right, m_nBarHeight - 1);
    }
    if (m_bColour) {
        CSelectObject pen(dc, m_penShadow);
        Line(dc, rcPaint.left, m_nBarHeight - 2, rcPaint.right, m_nBarHeight - 2);
    }
    for (const auto& item : m_items) {
        RECT rc = item->m_rc, inter{};
        ++rc.right;
        ++rc.bottom;
        // Only items that meet the update region are drawn.
        if (::IntersectRect(&inter, &rc, &rcPaint)) item->Draw(*this, dc);
    }
}

LRESULT CQxToolBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The coordinates are cast to short, so the signed positions of a captured mouse left or above
    // the bar stay negative.
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (nMsg) {
    case WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the background itself, so erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
        CToolItem* pItem = ItemAt(pt);
        if (!pItem) return 0;
        ::SetCapture(m_hWnd);
        m_pCaptured = pItem;
        Press(*pItem, true);
        // The callback's state argument says what happened: -1 when a button is pressed, -2 when a
        // press is abandoned, and otherwise the item's current state, which it returns replaced by
        // the new one.
        if (m_callback) m_callback(*pItem, -1, pItem->m_nId);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_pCaptured) {
            bool bOver = ItemAt(pt) == m_pCaptured;
            // While captured, the item pops up when the mouse leaves it and goes down again when
            // the mouse returns.
            if (bOver != m_bShownPressed) Press(*m_pCaptured, bOver);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!m_pCaptured) return 0;
        // The pointer is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows does
        // not report the press as abandoned.
        CToolItem& item = *std::exchange(m_pCaptured, nullptr);
        ::ReleaseCapture();
        if (m_bShownPressed) Press(item, false);
        // A release over the item completes the press and stores the callback's returned state. A
        // release elsewhere is reported as abandoned.
        if (item.HitTest(pt)) {
            if (m_callback) item.m_nState = m_callback(item, item.m_nState, item.m_nId);
            Repaint(item);
        } else if (m_callback) {
            m_callback(item, -2, item.m_nId);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing capture to another window abandons the press. When lParam is this bar's own
        // window, the capture change is ignored.
        if (m_pCaptured && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            CToolItem& item = *std::exchange(m_pCaptured, nullptr);
            if (m_bShownPressed) Press(item, false);
            if (m_callback) m_callback(item, -2, item.m_nId);
        }
        return 0;
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}
