// The frame's window selector and Manage Files dialog.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "app/selectortext.h"
#include "app/winselector.h"
#include "core/messages.h"
#include "resources/resource.h"
#include "search/managedlg.h"
#include "ui/qxchild.h"

#include <cstdio>

// ---- window selector ----

void CQxFrame::OnWindowSelector(UINT) {
    m_selector.Show([this] { return OpenSelector(); });
}

CWinSelector* CQxFrame::OpenSelector() {
    // With nothing remembered it opens inside the frame, over the document windows' area: the
    // screen's edge may lie far from a frame that does not fill the screen.
    RECT rcArea;
    ::GetClientRect(m_hWndMDIClient, &rcArea);
    ::MapWindowPoints(m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&rcArea), 2);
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
    return CWinSelector::Open(m_hWnd, rc, DocumentWindows(), GetActiveChildHandle());
}

void CQxFrame::RememberSelector(CWinSelector& sel) {
    RECT rc{};
    ::GetWindowRect(sel.m_hWnd, &rc);
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", rc.left, rc.top, rc.right, rc.bottom);
    if (m_settings.m_pIniFile) m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", text);
}

void CQxFrame::OnWindowList(UINT nCode, HWND hChild) {
    if (nCode == WL_ACTIVATED || nCode == WL_TITLE_CHANGED || nCode == WL_DESTROYED) UpdateCaption();
    CWinSelector* pSelector = m_selector.Get();
    if (!pSelector) return;
    pSelector->SendMessage(UM_WINDOWLIST, nCode, reinterpret_cast<LPARAM>(hChild));
    if (nCode == WL_DESTROYED)
        if (HWND hActive = GetActiveChildHandle(); hActive && hActive != hChild)
            pSelector->SendMessage(UM_WINDOWLIST, WL_ACTIVATED, reinterpret_cast<LPARAM>(hActive));
}

void CQxFrame::CloseSelector() {
    if (CWinSelector* pSelector = m_selector.Get())
        pSelector->SendMessage(WM_CLOSE);
    else if (m_settings.m_pIniFile)
        m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", "");
}

// ---- Manage Files ----

void CQxFrame::OnManageFiles(UINT) {
    m_manageFiles.Show([this] { return CManageFilesDialog::Open(*this); });
}
