// The frame's tool bar: its buttons, the project group that comes and goes with project features,
// and their enabling as their commands are enabled.
#include "app/toolbarpart.h"
#include "resources/resource.h"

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

bool CFrameToolBar::Shown() const { return !(m_settings.m_lFlags & FLAG_HIDE_TOOL_BAR) && m_bar.Exists(); }

void CFrameToolBar::Create() {
    // Hidden until every button exists, so no enabling reaches a half-built bar.
    m_settings.m_lFlags |= FLAG_HIDE_TOOL_BAR;
    if (!m_bar.Create(CQxToolBar::STYLE_BITMAPS, m_host.Frame().m_hWnd, IDB_TOOLBAR_COLOUR, IDB_TOOLBAR_MONO)) {
        m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_TOOLBAR_FAILED);
        return;
    }
    m_bar.m_callback = [this](CToolItem& item, int nCode, UINT nId) {
        if (nCode == -1) {
            m_host.StatusMessage(nId, 0);
        } else {
            m_host.StatusMessage(0, 0);
            if (nCode != -2) ::PostMessageA(m_host.Frame().m_hWnd, WM_COMMAND, nId, 0);
        }
        return item.m_nState;
    };
    try {
        for (const CButtonDef& button : MAIN_BUTTONS) m_bar.Add(MakeItem(button));
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
    m_settings.m_lFlags &= ~FLAG_HIDE_TOOL_BAR;
    if (!(m_settings.m_lFlags & FLAG_NO_PROJECT)) ShowProjectButtons(true);
    m_update();
    m_bar.Show(true);
}

void CFrameToolBar::Show(bool bShow) {
    // The flag may already tell the new choice (Global Settings sets it first): the bar itself decides.
    if (!bShow) m_settings.m_lFlags |= FLAG_HIDE_TOOL_BAR;
    if (bShow == m_bar.Exists()) return;
    if (bShow)
        Create();
    else
        m_bar.Destroy();
    m_layout();
}

void CFrameToolBar::ShowProjectButtons(bool bShow) {
    if (!Shown()) return;
    if (bShow) {
        if (m_bar.Find(ID_PROJECT_BUILD)) return;
        try {
            for (const CButtonDef& button : PROJECT_BUTTONS) m_bar.InsertBefore(MakeItem(button), ID_HELP_CONTEXT);
        } catch (const std::bad_alloc&) {
            m_host.MemoryAlert();
        }
        m_update();
    } else {
        for (auto it = std::rbegin(PROJECT_BUTTONS); it != std::rend(PROJECT_BUTTONS); ++it)
            m_bar.RemoveById(it->nId);
    }
}

void CFrameToolBar::Update(bool bDocument) {
    if (!Shown()) return;
    for (UINT nId : DOCUMENT_BUTTONS) m_bar.EnableById(nId, bDocument);
    for (const CButtonDef& button : PROJECT_BUTTONS) {
        if (button.nImage < 0) continue;
        CCmdUI ui;
        ui.m_nID = button.nId;
        m_host.Frame().OnCmdMsg(button.nId, &ui);
        m_bar.EnableById(button.nId, ui.m_bEnable && (button.nId != ID_PROJECT_COMPILE || bDocument));
    }
}
