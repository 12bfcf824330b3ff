// The window selector as the frame keeps it.
#include "app/selectorpart.h"
#include "app/selectortext.h"
#include "core/messages.h"

#include <cstdio>

CWinSelector* CSelectorPart::Open() {
    // With nothing remembered it opens inside the frame, over the document windows' area: the
    // screen's edge may lie far from a frame that does not fill the screen.
    RECT rcArea;
    ::GetClientRect(m_frame.m_hWndMDIClient, &rcArea);
    ::MapWindowPoints(m_frame.m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&rcArea), 2);
    CSelectorRect def = DefaultSelectorRect({rcArea.left, rcArea.top, rcArea.right, rcArea.bottom});
    RECT rc{def.left, def.top, def.right, def.bottom};
    std::string entry;
    if (m_settings.m_pIniFile && m_settings.m_pIniFile->GetString(SECTION_SETTINGS, "Selector", entry) &&
        !entry.empty()) {
        rc = ParseSelectorRect(entry, rc);
        // Remembered on a screen that is gone (or a resolution since lowered): back onto the nearest.
        if (!::MonitorFromRect(&rc, MONITOR_DEFAULTTONULL)) {
            MONITORINFO mi{};
            mi.cbSize = sizeof mi;
            if (::GetMonitorInfoA(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi)) {
                CSelectorRect moved = MoveIntoArea({rc.left, rc.top, rc.right, rc.bottom},
                                                   {mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom});
                rc = RECT{moved.left, moved.top, moved.right, moved.bottom};
            }
        }
    }
    return CWinSelector::Open(m_frame.m_hWnd, rc, m_frame.DocumentWindows(), m_frame.GetActiveChildHandle());
}

void CSelectorPart::Remember(CWinSelector& sel) {
    RECT rc{};
    ::GetWindowRect(sel.m_hWnd, &rc);
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", rc.left, rc.top, rc.right, rc.bottom);
    if (m_settings.m_pIniFile) m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", text);
}

void CSelectorPart::WindowListChanged(UINT nCode, HWND hChild) {
    CWinSelector* pSelector = m_selector.Get();
    if (!pSelector) return;
    pSelector->SendMessage(UM_WINDOWLIST, nCode, reinterpret_cast<LPARAM>(hChild));
    if (nCode == WL_DESTROYED)
        if (HWND hActive = m_frame.GetActiveChildHandle(); hActive && hActive != hChild)
            pSelector->SendMessage(UM_WINDOWLIST, WL_ACTIVATED, reinterpret_cast<LPARAM>(hActive));
}

void CSelectorPart::Close() {
    if (CWinSelector* pSelector = m_selector.Get())
        pSelector->SendMessage(WM_CLOSE);
    else if (m_settings.m_pIniFile)
        m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", "");
}
