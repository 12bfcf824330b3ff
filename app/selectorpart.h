// The window selector as the frame keeps it: one at a time, opened where it was last, told of every
// change to the window list, its place recorded as it closes.
#pragma once

#include "app/winselector.h"
#include "core/settings.h"
#include "framework/mdi.h"
#include "framework/modeless.h"

class CSelectorPart {
public:
    CSelectorPart(CMdiFrame& frame, CQxSettings& settings) : m_frame(frame), m_settings(settings) {}
    CSelectorPart(const CSelectorPart&) = delete;
    CSelectorPart& operator=(const CSelectorPart&) = delete;

    // Opens the selector, or brings the open one to the front.
    void Show() {
        m_selector.Show([this] { return Open(); });
    }
    CWinSelector* Get() const { return m_selector.Get(); }
    bool HasFocus() const { return Get() && ::IsChild(Get()->m_hWnd, ::GetFocus()); }
    // A UM_WINDOWLIST change of the frame's window list, passed on to the open selector.
    void WindowListChanged(UINT nCode, HWND hChild);
    // At program end: closes the selector, which records its place, or records that it was closed.
    void Close();

private:
    CWinSelector* Open();
    void Remember(CWinSelector& sel);

    CMdiFrame& m_frame;
    CQxSettings& m_settings;
    CModeless<CWinSelector> m_selector{[this](CWinSelector& sel) { Remember(sel); }};
};
