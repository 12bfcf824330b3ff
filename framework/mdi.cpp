// MDI frame and child bases.
#include "framework/mdi.h"

namespace {
// The MDI client numbers its window-list menu entries upward from here, so UpdateMenuItems skips
// any id at or above it.
const UINT ID_FIRST_MDICHILD = 0xFF00; // ids of the window list the MDI client appends
}

HWND CMdiFrame::GetActiveChildHandle(BOOL* pbMaximized) const {
    if (!m_hWndMDIClient) return nullptr;
    BOOL bMax = FALSE;
    HWND hChild = reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                        reinterpret_cast<LPARAM>(&bMax)));
    // The flag is FALSE whenever there is no active child, whatever WM_MDIGETACTIVE left in bMax.
    if (pbMaximized) *pbMaximized = hChild ? bMax : FALSE;
    return hChild;
}

CMdiChild* CMdiFrame::GetActiveChild(BOOL* pbMaximized) const {
    // Null when there is no active child, when the window has no object, or when the object is not
    // a CMdiChild.
    return dynamic_cast<CMdiChild*>(FromHandle(GetActiveChildHandle(pbMaximized)));
}

std::vector<HWND> CMdiFrame::DocumentWindows() const {
    std::vector<HWND> windows;
    for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (!::GetWindow(h, GW_OWNER)) windows.push_back(h); // icon titles have an owner
    return windows;
}

bool CMdiFrame::CreateClient(HMENU hWindowMenu) {
    // Names the Window menu, where the client lists its children, and the first id it gives them.
    CLIENTCREATESTRUCT ccs{hWindowMenu, ID_FIRST_MDICHILD};
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0,
                                        0, 0, m_hWnd, nullptr, ::GetModuleHandleA(nullptr), &ccs);
    return m_hWndMDIClient != nullptr;
}

bool CMdiFrame::RouteCommandUI(CCmdUI* pUI) {
    CMdiChild* pChild = GetActiveChild();
    // The active child is asked first, then the frame. True means one of them claims the command
    // and has filled in pUI's state.
    return (pChild && pChild->OnCmdMsg(pUI->m_nID, pUI)) || OnCmdMsg(pUI->m_nID, pUI);
}

bool CMdiFrame::RouteCommand(UINT nID) {
    CCmdUI ui;
    ui.m_nID = nID;
    // A disabled command does nothing, whether it came from a menu, a key or a button, unless its
    // handler is the one that tells the user why (with an alert).
    if (!RouteCommandUI(&ui) || (!ui.m_bEnable && !ui.m_bRunWhenDisabled)) return false;
    // Only after the query pass does the command run, again child first. A null CCmdUI means carry
    // it out.
    CMdiChild* pChild = GetActiveChild();
    if (pChild && pChild->OnCmdMsg(nID, nullptr)) return true;
    return OnCmdMsg(nID, nullptr);
}

void CMdiFrame::UpdateMenuItems(HMENU hPopup) {
    int nCount = ::GetMenuItemCount(hPopup);
    for (int i = 0; i < nCount; ++i) {
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoA(hPopup, i, TRUE, &mii)) continue;
        // Submenus, separators, id 0 and the client's window-list entries have no command to
        // query.
        if (mii.hSubMenu || (mii.fType & MFT_SEPARATOR) || mii.wID == 0 || mii.wID >= ID_FIRST_MDICHILD) continue;
        CCmdUI ui;
        ui.m_nID = mii.wID;
        // An item whose handler runs even when disabled is enabled only while an accelerator is
        // translated. TranslateAccelerator sends no command for a grayed item, yet the menu the
        // user opens still shows it grayed.
        bool bEnable = RouteCommandUI(&ui) && (ui.m_bEnable || (m_bInAccelerator && ui.m_bRunWhenDisabled));
        ::EnableMenuItem(hPopup, i, MF_BYPOSITION | (bEnable ? MF_ENABLED : MF_GRAYED));
        // A negative m_nCheck means the handler leaves the check mark as it is.
        if (ui.m_nCheck >= 0)
            ::CheckMenuItem(hPopup, i, MF_BYPOSITION | (ui.m_nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
}

bool CMdiFrame::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return false;
    // The program's keys come before the MDI system keys, so a binding such as Ctrl+Tab wins.
    if (m_hAccelTable) {
        // The flag is set only around the call, so that UpdateMenuItems can tell that menu updates
        // come from accelerator translation.
        m_bInAccelerator = true;
        bool bTranslated = ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg) != 0;
        m_bInAccelerator = false;
        if (bTranslated) return true;
    }
    // The client's own keys, such as Ctrl+F4 and Ctrl+F6, are tried only when no program binding
    // matched.
    return m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}

LRESULT CMdiFrame::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_COMMAND:
        // Menus (0) and accelerators (1) send commands; controls send notifications.
        if (lParam == 0 && HIWORD(wParam) <= 1 && RouteCommand(LOWORD(wParam))) return 0;
        break;
    case WM_INITMENUPOPUP:
        // A nonzero high word marks the window's system menu, whose items are not program
        // commands.
        if (!HIWORD(lParam)) UpdateMenuItems(reinterpret_cast<HMENU>(wParam));
        return 0;
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}

LRESULT CMdiFrame::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The frame's default must be DefFrameProc with the client handle, or the MDI menu and child
    // handling fails.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, nMsg, wParam, lParam);
}

bool CMdiChild::Create(CMdiFrame* pFrame, const char* pszClass, const char* pszTitle, DWORD dwStyle, int x,
                       int y, int cx, int cy) {
    m_pFrame = pFrame;
    MDICREATESTRUCTA mcs{};
    mcs.szClass = pszClass;
    mcs.szTitle = pszTitle;
    mcs.hOwner = ::GetModuleHandleA(nullptr);
    mcs.x = x;
    mcs.y = y;
    mcs.cx = cx;
    mcs.cy = cy;
    mcs.style = dwStyle;
    // CreatingWindow() points at this object during WM_MDICREATE. If it still does afterwards, no
    // window ever took the object.
    CreatingWindow() = this;
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    bool bNeverAttached = CreatingWindow() == this;
    CreatingWindow() = nullptr;
    if (hWnd) return true;
    // A window that existed and died has deleted its object already (PostNcDestroy).
    if (bNeverAttached) delete this;
    return false;
}

// MDI children are activated and destroyed by messages to the client, not by calling the system
// directly.
void CMdiChild::MDIActivate() {
    ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMdiChild::MDIDestroy() {
    ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// MDI children must default to DefMDIChildProc, which handles their maximising, system menu and
// activation.
LRESULT CMdiChild::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProcA(m_hWnd, nMsg, wParam, lParam);
}
