// Main frame window.
#include "app/qxframe.h"
#include "app/qxapp.h"
#include "resources/resource.h"

namespace {
const char FRAME_CLASS[] = "OrbeldFrame";
const int WINDOW_POPUP_NOCHILD = 3; // "&Tools" of menu 3 carries the window list
}

bool CQxFrame::Create(const std::string& strTitle, DWORD dwStyle, const CWindowPlacement* pPlace) {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    if (!RegisterWindowClass(FRAME_CLASS, CS_BYTEALIGNCLIENT, ::LoadIconA(hInst, MAKEINTRESOURCEA(IDI_ORBELD)),
                             nullptr))
        return false;
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_MENU_NOCHILD));
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    if (pPlace) {
        x = pPlace->nLeft;
        y = pPlace->nTop;
        cx = pPlace->nRight - pPlace->nLeft;
        cy = pPlace->nBottom - pPlace->nTop;
    }
    if (!CreateEx(0, FRAME_CLASS, strTitle.c_str(), dwStyle, x, y, cx, cy, nullptr, hMenu)) {
        if (hMenu) ::DestroyMenu(hMenu);
        return false;
    }
    return true;
}

bool CQxFrame::QueryCloseChildren() {
    for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetWindow(h, GW_OWNER)) continue; // icon titles
        if (!::SendMessageA(h, WM_QUERYENDSESSION, 0, 0)) return false;
    }
    return true;
}

CFramePlacement CQxFrame::Placement() const {
    CFramePlacement p;
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    p.nLeft = rc.left;
    p.nTop = rc.top;
    p.nRight = rc.right;
    p.nBottom = rc.bottom;
    p.bMaximized = ::IsZoomed(m_hWnd) != 0;
    p.bMinimized = ::IsIconic(m_hWnd) != 0;
    return p;
}

bool CQxFrame::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    static const CCommandEntry<CQxFrame> commands[] = {
        {ID_APP_EXIT, ID_APP_EXIT, &CQxFrame::OnAppExit, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

void CQxFrame::OnAppExit(UINT) { PostMessage(WM_CLOSE); }

void CQxFrame::LayoutClient() {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::MoveWindow(m_hWndMDIClient, 0, 0, rc.right, rc.bottom, TRUE);
}

LRESULT CQxFrame::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE: {
        HMENU hMenu = ::GetMenu(m_hWnd);
        if (!CreateClient(::GetSubMenu(hMenu, WINDOW_POPUP_NOCHILD))) return -1;
        ::SetWindowLongPtrA(m_hWndMDIClient, GWL_STYLE,
                            ::GetWindowLongPtrA(m_hWndMDIClient, GWL_STYLE) & ~WS_BORDER);
        return 0;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) LayoutClient();
        return 0;
    case WM_CLOSE:
        App().Shutdown();
        return 0;
    case WM_QUERYENDSESSION:
        return QueryCloseChildren();
    }
    return CMdiFrame::WindowProc(nMsg, wParam, lParam);
}

void CQxFrame::PostNcDestroy() {
    ::PostQuitMessage(0);
    delete this;
}
