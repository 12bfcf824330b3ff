// The frame's tool bar, window selector and Manage Files dialog.
#include "app/qxframe.h"
#include "app/qxapp.h"
#include "app/selectortext.h"
#include "app/winselector.h"
#include "core/messages.h"
#include "edit/qxchild.h"
#include "search/managedlg.h"
#include "resources/resource.h"

#include <cstdio>
#include <iterator>

namespace {

struct CButtonDef {
    int nImage; // -1: a gap
    UINT nId;
};
const CButtonDef MAIN_BUTTONS[] = {
    {-1, 0},
    {0, ID_FILE_NEW}, {1, ID_FILE_OPEN}, {2, ID_FILE_SAVE},
    {-1, 0},
    {3, ID_FILE_MANAGE}, {4, ID_FILE_PRINT},
    {-1, 0},
    {5, ID_EDIT_CUT}, {6, ID_EDIT_COPY}, {7, ID_EDIT_PASTE},
    {-1, 0},
    {8, ID_EDIT_SHIFT_LEFT}, {9, ID_EDIT_SHIFT_RIGHT}, {10, ID_EDIT_UNDO},
    {-1, 0},
    {11, ID_SEARCH_FIND}, {12, ID_SEARCH_REPLACE}, {13, ID_SEARCH_GLOBAL},
    {-1, 0},
    {20, ID_HELP_CONTEXT},
};
// Inserted before the help button while project features are on; the gap closes the group.
const CButtonDef PROJECT_BUTTONS[] = {
    {14, ID_PROJECT_BUILD}, {15, ID_PROJECT_BUILD_TARGET}, {16, ID_PROJECT_COMPILE},
    {17, ID_PROJECT_LINK}, {18, ID_PROJECT_TEST}, {19, ID_PROJECT_DEBUG},
    {-1, ID_TOOLBAR_PROJECT_GAP},
};
// Buttons that act on a document window.
const UINT DOCUMENT_BUTTONS[] = {ID_FILE_SAVE, ID_FILE_PRINT, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                 ID_EDIT_SHIFT_LEFT, ID_EDIT_SHIFT_RIGHT, ID_EDIT_UNDO, ID_SEARCH_FIND,
                                 ID_SEARCH_REPLACE};

std::unique_ptr<CToolItem> MakeItem(const CButtonDef& button) {
    if (button.nImage < 0) return std::make_unique<CToolGap>(button.nId);
    return std::make_unique<CToolButton>(button.nImage, button.nId);
}

} // namespace

bool CQxFrame::ToolBarShown() const { return !(m_settings.m_lFlags & FLAG_HIDE_TOOL_BAR) && m_toolBar.Exists(); }

void CQxFrame::CreateToolBar() {
    // Hidden until every button exists, so no enabling reaches a half-built bar.
    m_settings.m_lFlags |= FLAG_HIDE_TOOL_BAR;
    if (!m_toolBar.Create(CQxToolBar::STYLE_BITMAPS, m_hWnd, IDB_TOOLBAR_COLOUR, IDB_TOOLBAR_MONO)) {
        Ask(MB_OK | MB_ICONEXCLAMATION, IDS_TOOLBAR_FAILED);
        return;
    }
    m_toolBar.m_callback = [this](CToolItem& item, int nCode, UINT nId) {
        if (nCode == -1) {
            StatusMessage(nId, 0);
        } else {
            StatusMessage(0, 0);
            if (nCode != -2) PostMessage(WM_COMMAND, nId, 0);
        }
        return item.m_nState;
    };
    try {
        for (const CButtonDef& button : MAIN_BUTTONS) m_toolBar.Add(MakeItem(button));
    } catch (const std::bad_alloc&) {
        MemoryAlert();
    }
    m_settings.m_lFlags &= ~FLAG_HIDE_TOOL_BAR;
    if (!(m_settings.m_lFlags & FLAG_NO_PROJECT)) ShowProjectButtons(true);
    UpdateToolBar();
    m_toolBar.Show(true);
}

void CQxFrame::ShowToolBar(bool bShow) {
    // The flag may already tell the new choice (Global Settings sets it first): the bar itself decides.
    if (!bShow) m_settings.m_lFlags |= FLAG_HIDE_TOOL_BAR;
    if (bShow == m_toolBar.Exists()) return;
    if (bShow)
        CreateToolBar();
    else
        m_toolBar.Destroy();
    LayoutClient();
}

void CQxFrame::ShowProjectButtons(bool bShow) {
    if (!ToolBarShown()) return;
    if (bShow) {
        if (m_toolBar.Find(ID_PROJECT_BUILD)) return;
        try {
            for (const CButtonDef& button : PROJECT_BUTTONS) m_toolBar.InsertBefore(MakeItem(button), ID_HELP_CONTEXT);
        } catch (const std::bad_alloc&) {
            MemoryAlert();
        }
        UpdateToolBar();
    } else {
        for (auto it = std::rbegin(PROJECT_BUTTONS); it != std::rend(PROJECT_BUTTONS); ++it)
            m_toolBar.RemoveById(it->nId);
    }
}

void CQxFrame::UpdateToolBar() {
    if (!ToolBarShown()) return;
    const bool bDocument = m_menuKeys.CurrentMenu() == MENU_CHILD;
    for (UINT nId : DOCUMENT_BUTTONS) m_toolBar.EnableById(nId, bDocument);
    for (const CButtonDef& button : PROJECT_BUTTONS) {
        if (button.nImage < 0) continue;
        CCmdUI ui;
        ui.m_nID = button.nId;
        OnCmdMsg(button.nId, &ui);
        m_toolBar.EnableById(button.nId, ui.m_bEnable && (button.nId != ID_PROJECT_COMPILE || bDocument));
    }
}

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
