// Document window base.
#include "edit/qxchild.h"
#include "app/messages.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "app/services.h"
#include "resources/resource.h"

#include <commdlg.h>

namespace {
const char CHILD_CLASS[] = "OrbeldDocument";
}

// Null for a handle with no CQxChild behind it, including other MDI windows.
CQxChild* ChildFromHandle(HWND hWnd) { return dynamic_cast<CQxChild*>(CWindow::FromHandle(hWnd)); }

// Only the option bits of nOptions are kept, and every window starts untitled.
CQxChild::CQxChild(unsigned nOptions) : m_nFlags((nOptions & CHILD_OPTION_MASK) | CHILD_UNTITLED) {
    LOGFONTA lf{};
    // The window gets its own copy of the screen font, so changing its font leaves other windows
    // alone. If the font cannot be read, m_font stays unset.
    if (::GetObjectA(App().m_fontScreen, sizeof lf, &lf)) m_font.Reset(::CreateFontIndirectA(&lf));
    m_hSharedFont = App().m_fontScreen;
    // The window remembers the current directory at creation and restores it whenever it gets the
    // focus.
    m_strDirectory = App().m_winSystem.LowerCase(App().m_winSystem.CurrentDirectory());
}

unsigned CQxChild::DefaultOptions(bool bReadOnly, bool bHex) {
    unsigned long f = App().m_lFlags;
    unsigned n = 0;
    if (!(f & FLAG_HIDE_HSCROLL)) n |= CHILD_HSCROLL;
    if (!(f & FLAG_HIDE_VSCROLL)) n |= CHILD_VSCROLL;
    if (f & FLAG_MAINTAIN_INDENT) n |= CHILD_MAINTAIN_INDENT;
    if (f & FLAG_BLOCK_INDENT) n |= CHILD_BLOCK_INDENT;
    if (bReadOnly) n |= CHILD_READ_ONLY;
    if (bHex) n |= CHILD_HEX_VIEW;
    return n;
}

bool CQxChild::CreateChild(const std::string& strTitle) {
    // The class is registered once, the first time any window is created; a failed registration
    // makes every later creation fail.
    static bool s_bRegistered = RegisterWindowClass(
        CHILD_CLASS, CS_DBLCLKS, ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_DOCUMENT)),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!s_bRegistered) return false;
    // Arrangement 2 means the active window is maximised: a new one comes maximised too.
    bool bMax = App().m_nArrange == 2;
    if (!Create(App().Frame(), CHILD_CLASS, strTitle.c_str(), WS_CLIPCHILDREN | (bMax ? WS_MAXIMIZE : 0)))
        return false;
    // The client measured its scroll range before the window was maximised; a maximised window
    // covers it whole, so it needs none.
    if (bMax) ::ShowScrollBar(App().Frame()->m_hWndMDIClient, SB_BOTH, FALSE);
    return true;
}

std::string CQxChild::GetTitle() const { return WindowText(); }

void CQxChild::SetTitle(const std::string& strTitle) {
    ::SetWindowTextA(m_hWnd, strTitle.c_str());
    // The frame's window list is told, so it can show the new title.
    App().Frame()->SendMessage(UM_WINDOWLIST, WL_TITLE_CHANGED, reinterpret_cast<LPARAM>(m_hWnd));
}

void CQxChild::Alert(UINT nType) {
    BOOL bMax = FALSE;
    // When the active child is maximised, the alert is attached to the frame window instead of
    // this one.
    App().Frame()->GetActiveChildHandle(&bMax);
    ::Alert(nType, bMax ? App().Frame()->m_hWnd : m_hWnd);
}

// A plain document window has nothing to save, so closing may always go ahead.
bool CQxChild::SaveModified(UINT) { return true; }

void CQxChild::UpdateMenuPopup(HMENU, int) {}

void CQxChild::UpdateEditMenu(HMENU, bool) {}

void CQxChild::UpdateStatusSwitches() {
    CQxFrame* pFrame = App().Frame();
    pFrame->ShowStatusMessage(0, 0);
    pFrame->SetStatusSwitch(CQxFrame::SWITCH_OVERTYPE, (m_nFlags & CHILD_OVERTYPE) != 0);
    pFrame->SetStatusSwitch(CQxFrame::SWITCH_READ_ONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
    pFrame->SetStatusSwitch(CQxFrame::SWITCH_MODIFIED, (m_nFlags & CHILD_MODIFIED) != 0);
    // Block indent wins when both indent bits are set: 2 for block, 1 for maintain, 0 for neither.
    pFrame->SetIndentSelection((m_nFlags & CHILD_BLOCK_INDENT) ? 2 : (m_nFlags & CHILD_MAINTAIN_INDENT) ? 1 : 0);
}

bool CQxChild::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    static const CCommandEntry<CQxChild> commands[] = {
        {ID_OPT_HSCROLL, ID_OPT_VSCROLL, &CQxChild::OnToggleScroll, &CQxChild::OnUpdateToggleScroll},
        {ID_OPT_FONT, ID_OPT_FONT, &CQxChild::OnFont, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

void CQxChild::OnToggleScroll(UINT nID) {
    unsigned bit = nID == ID_OPT_HSCROLL ? CHILD_HSCROLL : CHILD_VSCROLL;
    // XOR flips only the chosen scroll bar's bit.
    m_nFlags ^= bit;
    ShowScrollBars();
}

void CQxChild::OnUpdateToggleScroll(CCmdUI* pUI) {
    pUI->SetCheck((m_nFlags & (pUI->m_nID == ID_OPT_HSCROLL ? CHILD_HSCROLL : CHILD_VSCROLL)) != 0);
}

void CQxChild::ShowScrollBars() {
    ::ShowScrollBar(m_hWnd, SB_HORZ, (m_nFlags & CHILD_HSCROLL) != 0);
    ::ShowScrollBar(m_hWnd, SB_VERT, (m_nFlags & CHILD_VSCROLL) != 0);
}

void CQxChild::OnFont(UINT) {
    LOGFONTA lf{};
    ::GetObjectA(GetFont(), sizeof lf, &lf);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = App().Frame()->m_hWnd;
    cf.lpLogFont = &lf;
    // The dialog opens on the window's current font and offers only fixed-pitch screen fonts that
    // exist. Cancelling leaves the font unchanged.
    cf.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_NOSIMULATIONS | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
    if (!::ChooseFontA(&cf)) return;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    if (!hFont) return;
    m_font.Reset(hFont);
    // UM_FONTCHANGED lets the window act on its new font.
    SendMessage(UM_FONTCHANGED, 0, 0);
}

void CQxChild::OnMDIActivate(HWND hActivated, HWND hDeactivated) {
    CQxFrame* pFrame = App().Frame();
    if (hActivated == m_hWnd) {
        pFrame->m_pActiveChild = this;
        pFrame->SendMessage(UM_WINDOWLIST, WL_ACTIVATED, reinterpret_cast<LPARAM>(m_hWnd));
        if (!hDeactivated) {
            // The first document window: the menu bar with the editing popups.
            pFrame->ShowStatusMessage(0, 0);
            // Activation with nothing deactivated means no document window was active before, so
            // the frame switches to menu 4.
            pFrame->PostMessage(UM_SETMENU, 4, 0);
            App().m_bMruChanged = true;
        }
    } else if (hDeactivated == m_hWnd) {
        if (pFrame->m_pActiveChild == this) pFrame->m_pActiveChild = nullptr;
        // With nothing activated, this was the last active document window, and the frame goes
        // back to menu 3.
        if (!hActivated) {
            pFrame->OnLastChildDeactivated();
            pFrame->PostMessage(UM_SETMENU, 3, 0);
            App().m_bMruChanged = true;
        }
    }
}

LRESULT CQxChild::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CQxFrame* pFrame = App().Frame();
    switch (nMsg) {
    case WM_CREATE:
        pFrame->SendMessage(UM_WINDOWLIST, WL_CREATED, reinterpret_cast<LPARAM>(m_hWnd));
        ShowScrollBars();
        break;
    case WM_DESTROY:
        pFrame->SendMessage(UM_WINDOWLIST, WL_DESTROYED, reinterpret_cast<LPARAM>(m_hWnd));
        if (pFrame->m_pActiveChild == this) pFrame->m_pActiveChild = nullptr;
        break;
    case WM_MDIACTIVATE:
        // For an MDI child, lParam is the window being activated and wParam the one being
        // deactivated.
        OnMDIActivate(reinterpret_cast<HWND>(lParam), reinterpret_cast<HWND>(wParam));
        break;
    case WM_CHILDACTIVATE:
        UpdateStatusSwitches();
        break;
    case WM_SETFOCUS: {
        // The default handling runs first, so the focus change is done before the directory
        // changes.
        LRESULT r = Default();
        std::string cur = App().m_winSystem.LowerCase(App().m_winSystem.CurrentDirectory());
        if (!m_strDirectory.empty() && cur != m_strDirectory && ::SetCurrentDirectoryA(m_strDirectory.c_str()))
            App().m_bMruChanged = true; // recent files are shown relative to the current directory
        return r;
    }
    case WM_SIZE:
        // A minimised window has no caret to show, so the frame gets line -1.
        if (wParam == SIZE_MINIMIZED) pFrame->SetCaretPosition(-1, 0);
        break;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved by Windows and masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) App().m_nArrange = 2;
        // Restoring a zoomed window ends the maximised arrangement, and later windows are no
        // longer created maximised.
        if ((wParam & 0xFFF0) == SC_RESTORE && ::IsZoomed(m_hWnd)) App().m_nArrange = 1;
        break;
    case WM_MENUSELECT:
        return pFrame->SendMessage(nMsg, wParam, lParam);
    case WM_QUERYENDSESSION:
        // The base window always agrees to close; windows with unsaved text override this.
        return TRUE;
    case UM_SETTITLE:
        // Only a private send with a non-null title string changes the title.
        if (IsPrivateSend(nMsg, wParam, lParam) && lParam)
            SetTitle(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    return CMdiChild::WindowProc(nMsg, wParam, lParam);
}
