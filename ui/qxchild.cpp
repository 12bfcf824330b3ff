// Document window base.
#include "ui/qxchild.h"
#include "core/messages.h"
#include "resources/resource.h"

#include <commdlg.h>

namespace {
// The window class that CreateChild registers and then creates every document window with.
const char CHILD_CLASS[] = "OrbeldDocument";
}

// Null when the handle's window is not a CQxChild, including when FromHandle gives null.
CQxChild* ChildFromHandle(HWND hWnd) { return dynamic_cast<CQxChild*>(CWindow::FromHandle(hWnd)); }

// Only the option bits of nOptions are kept, and every window starts untitled. The window gets a
// font of its own, copied from the host's screen font, so OnFont can replace it without touching
// the shared one. If the copy cannot be read, m_font stays empty. The directory is taken from the
// host at construction.
CQxChild::CQxChild(CWinHost& host, unsigned nOptions)
    : m_nFlags((nOptions & CHILD_OPTION_MASK) | CHILD_UNTITLED), m_host(host) {
    LOGFONTA lf{};
    m_hSharedFont = m_host.ScreenFont();
    if (::GetObjectA(m_hSharedFont, sizeof lf, &lf)) m_font.Reset(::CreateFontIndirectA(&lf));
    m_strDirectory = m_host.CurrentDirectory();
}

bool CQxChild::CreateChild(const std::string& strTitle) {
    // The class is registered once per run. A failed registration is remembered, so every later
    // call fails as well.
    static bool s_bRegistered = RegisterWindowClass(
        CHILD_CLASS, CS_DBLCLKS, ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_DOCUMENT)),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!s_bRegistered) return false;
    // Arrangement 2 means the active window is maximised: a new one comes maximised too.
    bool bMax = m_host.Settings().m_nArrange == ARRANGE_MAXIMIZED;
    CMdiFrame& frame = m_host.Frame();
    if (!Create(&frame, CHILD_CLASS, strTitle.c_str(), WS_CLIPCHILDREN | (bMax ? WS_MAXIMIZE : 0)))
        return false;
    // The client measured its scroll range before the window was maximised; a maximised window
    // covers it whole, so it needs none.
    if (bMax) ::ShowScrollBar(frame.m_hWndMDIClient, SB_BOTH, FALSE);
    return true;
}

std::string CQxChild::GetTitle() const { return WindowText(); }

void CQxChild::SetTitle(const std::string& strTitle) {
    ::SetWindowTextA(m_hWnd, strTitle.c_str());
    // The frame is told after every title change, so its window list follows the new title.
    m_host.Frame().SendMessage(UM_WINDOWLIST, WL_TITLE_CHANGED, reinterpret_cast<LPARAM>(m_hWnd));
}

// With "C:\\src\\a.c", the last backslash follows "c", so the icon title becomes "C:\\src a.c".
// With "C:\\a.c", the backslash follows ":" and is kept. The result goes through SetTitle, so the
// frame hears of it too.
void CQxChild::UpdateDisplayedTitle(bool bMinimized) {
    // A minimised window shows directory and name on two lines of its icon title.
    std::string title = GetTitle();
    if (bMinimized) {
        std::size_t slash = title.find_last_of('\\');
        if (slash != std::string::npos && slash > 0 && title[slash - 1] != ':') title[slash] = ' ';
    }
    SetTitle(title);
}

void CQxChild::Alert(UINT nType) { m_host.Alert(nType); }

// As the base default, nothing needs saving, so closing may always go on.
bool CQxChild::SaveModified(UINT) { return true; }

void CQxChild::UpdateMenuPopup(HMENU, int) {}

void CQxChild::UpdateEditMenu(HMENU, bool) {}

// When both indent bits are set, block indent wins and 2 is shown.
void CQxChild::UpdateStatusSwitches() {
    m_host.StatusMessage(0, 0);
    m_host.SetStatusSwitch(CWinHost::SWITCH_OVERTYPE, (m_nFlags & CHILD_OVERTYPE) != 0);
    m_host.SetStatusSwitch(CWinHost::SWITCH_READ_ONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
    m_host.SetStatusSwitch(CWinHost::SWITCH_MODIFIED, (m_nFlags & CHILD_MODIFIED) != 0);
    m_host.SetIndentSelection((m_nFlags & CHILD_BLOCK_INDENT) ? 2 : (m_nFlags & CHILD_MAINTAIN_INDENT) ? 1 : 0);
    m_host.SetEncodingField(EncodingFieldItem());
}

bool CQxChild::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    // One entry covers both scroll commands by their ID range. The font command has no update
    // handler.
    static const CCommandEntry<CQxChild> commands[] = {
        {ID_OPT_HSCROLL, ID_OPT_VSCROLL, &CQxChild::OnToggleScroll, &CQxChild::OnUpdateToggleScroll},
        {ID_OPT_FONT, ID_OPT_FONT, &CQxChild::OnFont, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

void CQxChild::OnToggleScroll(UINT nID) {
    // The XOR flips the bit. Any ID other than ID_OPT_HSCROLL is taken as the vertical one.
    unsigned bit = nID == ID_OPT_HSCROLL ? CHILD_HSCROLL : CHILD_VSCROLL;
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

// The dialog opens on the window's current font and offers only fixed-pitch screen fonts. A
// cancelled dialog, or a font that cannot be created, keeps the old font. Only a new font sends
// UM_FONTCHANGED to the window itself.
void CQxChild::OnFont(UINT) {
    LOGFONTA lf{};
    ::GetObjectA(GetFont(), sizeof lf, &lf);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = m_host.Frame().m_hWnd;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_NOSIMULATIONS | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
    if (!::ChooseFontA(&cf)) return;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    if (!hFont) return;
    m_font.Reset(hFont);
    SendMessage(UM_FONTCHANGED, 0, 0);
}

// A null hDeactivated means no document window was active before this one. A deactivation with no
// window activated means none remains active, so the frame gets the menu without document popups.
// The menu change is posted, so it happens after this message is handled.
void CQxChild::OnMDIActivate(HWND hActivated, HWND hDeactivated) {
    CMdiFrame& frame = m_host.Frame();
    if (hActivated == m_hWnd) {
        frame.SendMessage(UM_WINDOWLIST, WL_ACTIVATED, reinterpret_cast<LPARAM>(m_hWnd));
        if (!hDeactivated) {
            // The first document window: the menu bar with the editing popups.
            m_host.StatusMessage(0, 0);
            frame.PostMessage(UM_SETMENU, MENU_CHILD, 0);
            m_host.RecentFilesChanged();
        }
    } else if (hDeactivated == m_hWnd && !hActivated) {
        frame.PostMessage(UM_SETMENU, MENU_NOCHILD, 0);
        m_host.RecentFilesChanged();
    }
}

LRESULT CQxChild::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CMdiFrame& frame = m_host.Frame();
    switch (nMsg) {
    case WM_CREATE:
        frame.SendMessage(UM_WINDOWLIST, WL_CREATED, reinterpret_cast<LPARAM>(m_hWnd));
        ShowScrollBars();
        break;
    case WM_DESTROY:
        frame.SendMessage(UM_WINDOWLIST, WL_DESTROYED, reinterpret_cast<LPARAM>(m_hWnd));
        break;
    case WM_MDIACTIVATE:
        OnMDIActivate(reinterpret_cast<HWND>(lParam), reinterpret_cast<HWND>(wParam));
        break;
    case WM_CHILDACTIVATE:
        UpdateStatusSwitches();
        break;
    case WM_SETFOCUS: {
        // The default handling runs first, so focus has moved before the directory changes. A
        // failed change leaves the recent files alone.
        LRESULT r = Default();
        if (!m_strDirectory.empty() && m_host.CurrentDirectory() != m_strDirectory &&
            m_host.Files().ChangeDirectory(m_strDirectory))
            m_host.RecentFilesChanged(); // recent files are shown relative to the current directory
        return r;
    }
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) m_host.SetCaretPosition(-1, 0);
        break;
    case WM_SYSCOMMAND:
        // The low four bits of wParam belong to the system, hence the mask. Maximising makes later
        // windows come maximised (see CreateChild). Restoring a maximised window goes back to
        // cascading.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) m_host.SetArrange(ARRANGE_MAXIMIZED);
        if ((wParam & 0xFFF0) == SC_RESTORE && ::IsZoomed(m_hWnd)) m_host.SetArrange(ARRANGE_CASCADE);
        break;
    case WM_MENUSELECT:
        return frame.SendMessage(nMsg, wParam, lParam);
    case WM_QUERYENDSESSION:
        // A document window never holds up the end of a session here.
        return TRUE;
    case UM_SETTITLE:
        // The title is set only when IsPrivateSend accepts the message and lParam points to text.
        // Either way the answer is 0.
        if (IsPrivateSend(nMsg, wParam, lParam) && lParam)
            SetTitle(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    return CMdiChild::WindowProc(nMsg, wParam, lParam);
}

CQxChild* FindFileWindow(CWinHost& host, const std::string& strFullPath) {
    // The cast takes every window in the host's document list to be a CQxChild.
    return static_cast<CQxChild*>(FindFileWindow(host.Documents(), strFullPath));
}
