// Reading the frame's status bar in tests: its text, and the pixels of its fields, to compare what
// they show.
#pragma once

#include "tests/win32/app_fixture.h"

#include <string>
#include <vector>

inline HWND StatusBarWindow() {
    return ::FindWindowExA(TheApp().Frame()->m_hWnd, nullptr, "CQxStatusBar", nullptr);
}

inline std::string StatusText() {
    char text[256] = {};
    if (HWND hBar = StatusBarWindow()) ::GetWindowTextA(hBar, text, sizeof text);
    return text;
}

// Inside the sunken border of the bar's first field, the caret position: from its left border to
// the highlight line that is its right border. Empty when the bar is not there.
inline RECT PositionFieldInside(HWND hBar) {
    ::UpdateWindow(hBar);
    RECT rc{};
    ::GetClientRect(hBar, &rc);
    const int yMiddle = rc.bottom / 2;
    HDC hDC = ::GetDC(hBar);
    int xRight = 0;
    for (int x = 12; x < rc.right && !xRight; ++x)
        if (::GetPixel(hDC, x, yMiddle) == ::GetSysColor(COLOR_BTNHIGHLIGHT)) xRight = x;
    ::ReleaseDC(hBar, hDC);
    // The field's border runs along y 3 and its bottom two pixels above the bar's.
    return xRight ? RECT{12, 5, xRight - 1, rc.bottom - 3} : RECT{};
}

// The pixels of a part of the bar, to compare what it shows.
inline std::vector<COLORREF> Pixels(HWND hBar, const RECT& rc) {
    ::UpdateWindow(hBar);
    std::vector<COLORREF> pixels;
    HDC hDC = ::GetDC(hBar);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            pixels.push_back(::GetPixel(hDC, x, y));
    ::ReleaseDC(hBar, hDC);
    return pixels;
}

inline bool HasInk(const std::vector<COLORREF>& pixels) {
    for (COLORREF cr : pixels)
        if (cr != ::GetSysColor(COLOR_BTNFACE)) return true;
    return false;
}
