// The status bar fields: each keeps its own state, repaints only its text and only on a change,
// because the position field is updated on every caret move.
#include "statusbar/fields.h"

#include <algorithm>

// The text rectangle starts one pixel in from the left and top, inside the shadow lines drawn
// along those edges; its right and bottom match the field, whose highlight lines lie just outside.
CStatusField::CStatusField(const RECT& rcField)
    : m_rcField(rcField), m_rcText{rcField.left + 1, rcField.top + 1, rcField.right, rcField.bottom} {}

void CStatusField::Place(int nLeft) {
    int nWidth = Width();
    m_rcField.left = nLeft;
    m_rcField.right = nLeft + nWidth;
    m_rcText.left = nLeft + 1;
    m_rcText.right = m_rcField.right;
}

void CStatusField::Move(HWND hWnd, int nLeft) {
    // Passing a null rectangle invalidates the whole client area of the bar, not just this field.
    Place(nLeft);
    ::InvalidateRect(hWnd, nullptr, TRUE);
}

void CStatusField::InvalidateText(HWND hWnd) const {
    // Erased too: an empty text is not drawn at all, so the old one must go with the background.
    ::InvalidateRect(hWnd, &m_rcText, TRUE);
}

void CStatusField::PaintText(HDC hDC, const CFieldPaintTools& tools, std::string_view text) const {
    // The border's bottom and right lines lie just outside the rectangle.
    RECT rcBorder{m_rcField.left, m_rcField.top, m_rcField.right + 1, m_rcField.bottom + 1};
    // Fields outside the clip region are skipped, so repainting one field's text leaves the others
    // undrawn.
    if (!::RectVisible(hDC, &rcBorder)) return;
    // Shadow on the left and top and highlight on the right and bottom give the sunken look.
    if (tools.bColour) {
        HGDIOBJ hOld = ::SelectObject(hDC, tools.hpenShadow);
        ::MoveToEx(hDC, m_rcField.left, m_rcField.bottom - 1, nullptr);
        ::LineTo(hDC, m_rcField.left, m_rcField.top);
        ::LineTo(hDC, m_rcField.right, m_rcField.top);
        ::SelectObject(hDC, tools.hpenHighlight);
        ::LineTo(hDC, m_rcField.right, m_rcField.bottom);
        ::LineTo(hDC, m_rcField.left - 1, m_rcField.bottom);
        ::SelectObject(hDC, hOld);
    }
    // An empty text draws nothing; the erased background stands in for it.
    if (text.empty()) return;
    // The text is centred on the text rectangle; ETO_OPAQUE fills that rectangle, covering a
    // longer old text.
    UINT nOldAlign = ::SetTextAlign(hDC, TA_CENTER | TA_TOP);
    ::ExtTextOutA(hDC, (m_rcText.left + m_rcText.right) / 2, m_rcText.top, ETO_OPAQUE | ETO_CLIPPED,
                  &m_rcText, text.data(), static_cast<UINT>(text.size()), nullptr);
    ::SetTextAlign(hDC, nOldAlign);
}

void CCurPosField::Paint(HDC hDC, const CFieldPaintTools& tools) {
    PaintText(hDC, tools, m_llLine == ZENDL_NO_LINE ? std::string() : FormatCurPos(m_llLine, m_nColumn));
}

void CCurPosField::SetCurPos(HWND hWnd, long long llLine, unsigned nColumn) {
    // Returning early keeps repeated caret moves to the same place from repainting.
    if (llLine == m_llLine && nColumn == m_nColumn) return;
    m_llLine = llLine;
    m_nColumn = nColumn;
    InvalidateText(hWnd);
}

CSelectionField::CSelectionField(const RECT& rcField, std::vector<std::string> items)
    : CStatusField(rcField), m_items(std::move(items)) {}

void CSelectionField::Paint(HDC hDC, const CFieldPaintTools& tools) {
    // m_nCurrent stays within m_items, because SetSelection accepts only an index that is in
    // range.
    PaintText(hDC, tools, m_items.empty() ? std::string_view() : std::string_view(m_items[m_nCurrent]));
}

int CSelectionField::SetSelection(HWND hWnd, int nItem) {
    int nBefore = m_nCurrent;
    // With 3 items, a request for 5 or for the current index changes nothing, yet the current
    // index is still returned.
    if (nItem >= 0 && nItem < static_cast<int>(m_items.size()) && nItem != m_nCurrent) {
        m_nCurrent = nItem;
        InvalidateText(hWnd);
    }
    return nBefore;
}

CSwitchField::CSwitchField(const RECT& rcField, std::string strOff, std::string strOn)
    : CStatusField(rcField), m_strOff(std::move(strOff)), m_strOn(std::move(strOn)) {}

void CSwitchField::Paint(HDC hDC, const CFieldPaintTools& tools) {
    PaintText(hDC, tools, m_bOn ? m_strOn : m_strOff);
}

int CSwitchField::SetSwitch(HWND hWnd, int bOn) {
    int bBefore = m_bOn;
    // Any nonzero value is stored as 1, so SetSwitch(h, 7) on a switch that is already on returns
    // 1 and does not repaint.
    m_bOn = bOn ? 1 : 0;
    if (m_bOn != bBefore) InvalidateText(hWnd);
    return bBefore;
}

int CSwitchField::Flip(HWND hWnd) {
    int bBefore = m_bOn;
    m_bOn = !m_bOn;
    InvalidateText(hWnd);
    return bBefore;
}

CClockField::CClockField(const RECT& rcField, const CClockFormat& fmt) : CStatusField(rcField), m_fmt(fmt) {}

void CClockField::Paint(HDC hDC, const CFieldPaintTools& tools) {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    // The time is read when painting, so invalidating the text is enough to show a new minute.
    PaintText(hDC, tools, FormatClockTime(st.wHour, st.wMinute, m_fmt));
}

void CClockField::Move(HWND hWnd, int nLeft) {
    // Both rectangles take in the border lines one pixel past the right and bottom edges.
    RECT rcOld{m_rcField.left, m_rcField.top, m_rcField.right + 1, m_rcField.bottom + 1};
    Place(nLeft);
    RECT rcNew{m_rcField.left, m_rcField.top, m_rcField.right + 1, m_rcField.bottom + 1};
    ::InvalidateRect(hWnd, &rcOld, TRUE);
    ::InvalidateRect(hWnd, &rcNew, TRUE);
}

int MeasureFieldTexts(HDC hDC, const std::vector<std::string>& texts) {
    int nWidest = 0;
    for (const std::string& text : texts) {
        SIZE size{};
        // Empty texts and failed measurements count as 0, so an empty list gives 0.
        if (!text.empty() && ::GetTextExtentPoint32A(hDC, text.data(), static_cast<int>(text.size()), &size))
            nWidest = std::max(nWidest, static_cast<int>(size.cx));
    }
    return nWidest;
}
