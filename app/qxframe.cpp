// Main frame window: creation, layout, the file and window commands, change of project, and the
// routing of commands and messages to the frame's parts.
#include "app/qxframe.h"
#include "app/qxapp.h"
#include "core/messages.h"
#include "resources/resource.h"
#include "search/fileset.h"
#include "search/grepdlg.h"
#include "ui/filedlg.h"
#include "ui/fileio.h"
#include "ui/qxchild.h"

#include <cstdio>
#include <shellapi.h>

namespace {
const char FRAME_CLASS[] = "OrbeldFrame";
} // namespace

// Takes the saved placement as corners and converts it to the origin and size that CreateEx wants:
// for example, left 100, top 50, right 900 and bottom 650 give an 800 by 600 window at (100, 50).
// Without a placement, CW_USEDEFAULT lets the system choose. The screen font is made first, so it
// exists from the window's first message on.
bool CQxFrame::Create(const std::string& strTitle, DWORD dwStyle, const CWindowPlacement* pPlace) {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    CreateScreenFont();
    if (!RegisterWindowClass(FRAME_CLASS, CS_BYTEALIGNCLIENT, ::LoadIconA(hInst, MAKEINTRESOURCEA(IDI_ORBELD)),
                             nullptr))
        return false;
    HMENU hMenu = m_menuKeys.LoadMenus();
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    if (pPlace) {
        x = pPlace->nLeft;
        y = pPlace->nTop;
        cx = pPlace->nRight - pPlace->nLeft;
        cy = pPlace->nBottom - pPlace->nTop;
    }
    // A menu that was never attached to a window is not freed with it, so the menu bar is
    // destroyed here when creation fails.
    if (!CreateEx(0, FRAME_CLASS, strTitle.c_str(), dwStyle, x, y, cx, cy, nullptr, hMenu)) {
        if (hMenu) ::DestroyMenu(hMenu);
        return false;
    }
    return true;
}

// Each document window gets WM_QUERYENDSESSION, and a zero reply counts as a refusal. The loop
// stops at the first refusal, so the windows after it are never asked.
bool CQxFrame::QueryCloseChildren() {
    for (HWND h : DocumentWindows())
        if (!::SendMessageA(h, WM_QUERYENDSESSION, 0, 0)) return false;
    return true;
}

// The current screen rectangle of the frame, together with its maximised and minimised states, for
// SaveSettings to write.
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

// ARRANGE_TILE_ACROSS uses MDITILE_VERTICAL, which puts the windows side by side.
// ARRANGE_TILE_DOWN uses MDITILE_HORIZONTAL, which stacks them.
void CQxFrame::ArrangeWindows(int nArrange) {
    switch (nArrange) {
    case ARRANGE_TILE_ACROSS: ::SendMessageA(m_hWndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0); break;
    case ARRANGE_CASCADE: ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); break;
    case ARRANGE_TILE_DOWN: ::SendMessageA(m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0); break;
    default: break; // maximised: the active window stays as it is
    }
}

// The status bar and the tool bar report their heights, and the MDI client fills the band between
// them. For example, a client area 600 high with a 28-pixel tool bar and a 20-pixel status bar
// puts the MDI client at y 28, 552 high. The max with zero keeps the height from going negative
// when the frame is shorter than the bars.
void CQxFrame::LayoutClient() {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    int nStatus = m_status.Layout(rc.right, rc.bottom);
    int nTools = m_toolBar.Shown() ? ToolBar().Layout(rc.right, rc.bottom) : 0;
    ::MoveWindow(m_hWndMDIClient, 0, nTools, rc.right, std::max(0, static_cast<int>(rc.bottom) - nStatus - nTools),
                 TRUE);
}

void CQxFrame::HideClient(bool bHide) {
    ::ShowWindow(m_hWndMDIClient, bHide ? SW_HIDE : SW_SHOW);
    // Painting at once when the client comes back, so the windows do not show blank until the next
    // paint message.
    if (!bHide) ::UpdateWindow(m_hWndMDIClient);
}

void CQxFrame::CheckModifiedFiles() {
    if (!(m_settings.m_lFlags & FLAG_REPORT_MODIFIED)) return;
    // Posted rather than sent, so each window checks its file after the current message, such as
    // an activation or a resize, has finished. Nothing is checked unless FLAG_REPORT_MODIFIED is
    // set.
    for (HWND h : DocumentWindows()) ::PostMessageA(h, UM_CHECKFILE, 0, 0);
}

void CQxFrame::UpdateCaption() {
    // A maximised document window shares the frame's caption; the system does not always
    // refresh it when a new window opens maximised.
    BOOL bMax = FALSE;
    HWND hChild = GetActiveChildHandle(&bMax);
    // The caption the system should show: the program's name alone, or with a maximised child
    // titled a.txt, "name - [a.txt]".
    const std::string name = LoadResString(IDS_APP_TITLE);
    std::string caption = name;
    if (hChild && bMax) {
        CQxChild* pChild = ChildFromHandle(hChild);
        caption += " - [" + (pChild ? pChild->GetTitle() : std::string()) + "]";
    }
    // The frame's own text stays the program's name: setting it makes the system add the maximised
    // window's title once more.
    if (WindowText() != caption) ::SetWindowTextA(m_hWnd, name.c_str());
}

// ---- commands ----

bool CQxFrame::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    // Each entry covers a range of command IDs, with a handler and an optional update handler. The
    // single range from ID_WINDOW_TILE_ACROSS to ID_WINDOW_ARRANGE sends every arrange command to
    // OnWindowArrange, which tells them apart by ID.
    static const CCommandEntry<CQxFrame> commands[] = {
        {ID_FILE_NEW, ID_FILE_NEW, &CQxFrame::OnFileNew, nullptr},
        {ID_FILE_OPEN, ID_FILE_OPEN, &CQxFrame::OnFileOpen, nullptr},
        {ID_FILE_SAVE_ALL, ID_FILE_SAVE_ALL, &CQxFrame::OnSaveAll, nullptr},
        {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, &CQxFrame::OnPrintSetup, nullptr},
        {ID_APP_EXIT, ID_APP_EXIT, &CQxFrame::OnAppExit, nullptr},
        {ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CQxFrame::OnRecentFile, &CQxFrame::OnUpdateRecentFile},
        {ID_SEARCH_GLOBAL, ID_SEARCH_GLOBAL, &CQxFrame::OnGlobalSearch, nullptr},
        {ID_WINDOW_TILE_ACROSS, ID_WINDOW_ARRANGE, &CQxFrame::OnWindowArrange, nullptr},
        {ID_WINDOW_CLOSE_ALL, ID_WINDOW_CLOSE_ALL, &CQxFrame::OnWindowCloseAll, nullptr},
        {ID_WINDOW_SELECTOR, ID_WINDOW_SELECTOR, &CQxFrame::OnWindowSelector, nullptr},
        {ID_FILE_MANAGE, ID_FILE_MANAGE, &CQxFrame::OnManageFiles, nullptr},
        {ID_OPT_GLOBAL_SETTINGS, ID_OPT_GLOBAL_SETTINGS, &CQxFrame::OnGlobalSettings, nullptr},
    };
    // The frame's own table is tried first and then the parts in this order. The first one that
    // handles the command ends the search, so an ID claimed here never reaches a part.
    return DispatchCommand(this, commands, nID, pUI) || m_findReplace.OnCmdMsg(nID, pUI) ||
           m_project.OnCmdMsg(nID, pUI) || m_mail.OnCmdMsg(nID, pUI) || m_help.OnCmdMsg(nID, pUI);
}

bool CQxFrame::PreTranslateMessage(MSG* pMsg) {
    // Find and replace sees each message before the frame's default translation does.
    return m_findReplace.PreTranslateMessage(pMsg) || CMdiFrame::PreTranslateMessage(pMsg);
}

// Posting WM_CLOSE makes Exit take the same path through CQxApp::Shutdown as closing the frame.
void CQxFrame::OnAppExit(UINT) { PostMessage(WM_CLOSE); }

void CQxFrame::OnGlobalSearch(UINT) {
    m_grep.Show([this] { return CGrepDialog::Open(*this); });
}

void CQxFrame::OnManageFiles(UINT) {
    m_manageFiles.Show([this] { return CManageFilesDialog::Open(*this); });
}

void CQxFrame::OnFileNew(UINT) { m_documents.NewUntitled(); }

void CQxFrame::OnFileOpen(UINT) {
    CQxFileDialog dlg(*this, true, "", nullptr, OFN_ALLOWMULTISELECT | OFN_EX_VIEWHEX);
    if (dlg.DoModal() != IDOK) {
        RecentFilesChanged();
        return;
    }
    CHostWait wait(*this);
    CFileDir files(m_files);
    files.Expand(dlg.GetFileText());
    // When both Hex and Read-only are checked, hex wins.
    OpenMode mode = dlg.m_bHex ? OpenMode::hex : dlg.m_bReadOnly ? OpenMode::readOnly : OpenMode::edit;
    for (const std::string& name : files.GetNames()) OpenFile(COpenRequest::File(name, mode));
}

void CQxFrame::OnPrintSetup(UINT) { m_printSetup.PrintSetup(); }

void CQxFrame::OnSaveAll(UINT) {
    for (HWND h : DocumentWindows())
        if (CQxChild* pChild = ChildFromHandle(h)) pChild->SaveModified(0);
}

void CQxFrame::OnRecentFile(UINT nID) {
    // The entry is picked by its offset from the first recent-file ID, so ID_FILE_MRU_FIRST + 2
    // opens entry 2. The path is a copy, so the list may change while the file opens without
    // altering it.
    const std::string path = m_settings.m_mruFiles[nID - ID_FILE_MRU_FIRST];
    if (path.empty()) return;
    CHostWait wait(*this);
    OpenFile(COpenRequest::File(path));
}

void CQxFrame::OnUpdateRecentFile(CCmdUI* pUI) {
    // Empty slots in the recent list are greyed.
    pUI->Enable(!m_settings.m_mruFiles[pUI->m_nID - ID_FILE_MRU_FIRST].empty());
}

void CQxFrame::OnWindowArrange(UINT nID) {
    switch (nID) {
    case ID_WINDOW_TILE_ACROSS: m_settings.m_nArrange = ARRANGE_TILE_ACROSS; break;
    case ID_WINDOW_TILE_DOWN: m_settings.m_nArrange = ARRANGE_TILE_DOWN; break;
    case ID_WINDOW_CASCADE: m_settings.m_nArrange = ARRANGE_CASCADE; break;
    // ID_WINDOW_ARRANGE only arranges the minimised windows' icons, and it leaves the saved
    // arrangement as it was.
    default: ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); return;
    }
    ArrangeWindows(m_settings.m_nArrange);
}

void CQxFrame::OnWindowCloseAll(UINT) {
    // Every window is asked first, so none is destroyed when any one of them refuses.
    if (!QueryCloseChildren()) return;
    CHostWait wait(*this);
    for (HWND h : DocumentWindows()) ::SendMessageA(m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
}

// ---- change of project ----

void CQxFrame::ChangeProject(const std::string& path) {
    if (!QueryCloseChildren()) return;
    // The session is recorded while the old project's windows still exist. Only after that, and
    // after the settings are saved, are the windows destroyed.
    if (m_settings.m_bSaveWindows && !m_settings.m_bNoSession) RecordSession(*this);
    if (!path.empty()) CQxSettings::AddToRecentList(m_settings.m_mruProjects, path);
    // Written into the old project's file; -s writes nothing, but the store is read anew all the same.
    if (m_settings.m_bNoSession)
        m_settings.m_pIniFile.reset();
    else
        m_settings.SaveSettings(Placement());
    // The windows are destroyed without being asked again, because QueryCloseChildren already had
    // their consent.
    for (HWND h : DocumentWindows())
        ::SendMessageA(m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    m_settings.m_strProjectDir = path;
    // The new project's settings are read later, in OnProjectChanged, once this message comes back
    // after the current command.
    PostMessage(UM_PROJECTCHANGED);
}

void CQxFrame::OnProjectChanged() {
    // The hide flags are taken before LoadSettings, so the bars can be compared with the new
    // project's wishes.
    const unsigned long lHidden = m_settings.m_lFlags & (FLAG_HIDE_STATUS_BAR | FLAG_HIDE_TOOL_BAR);
    bool bProject = !m_settings.m_strProjectDir.empty();
    if (!bProject) {
        std::string dir;
        // With no project, the file system's current directory moves to the directory of the
        // settings file.
        if (DirectoryOf(m_settings.m_strIniPath, dir)) m_files.ChangeDirectory(dir);
    }
    m_settings.LoadSettings(bProject);
    m_menuKeys.ApplyKeyBindings(true); // the new settings may bind other keys; menus start from their own texts
    // Once a project directory is set, FLAG_NO_PROJECT is cleared, whatever the loaded settings or
    // the command line said.
    if (!m_settings.m_strProjectDir.empty()) m_settings.m_lFlags &= ~FLAG_NO_PROJECT;
    const unsigned long lNowHidden = m_settings.m_lFlags & FLAG_HIDE_STATUS_BAR;
    // The status bar is made or destroyed only when its hide flag actually changed, and the layout
    // is redone because the MDI client's height depends on it.
    if ((lHidden & FLAG_HIDE_STATUS_BAR) != lNowHidden) {
        if (lNowHidden)
            m_status.DestroyWindow();
        else
            m_status.Create(m_hWnd);
        LayoutClient();
    }
    // This is true when the tool bar is wanted but missing, or present but hidden by the new
    // flags.
    if (!(m_settings.m_lFlags & FLAG_HIDE_TOOL_BAR) != ToolBar().Exists()) {
        if (ToolBar().Exists()) ToolBar().Destroy();
        else m_toolBar.Create();
        LayoutClient();
    }
    ShowProjectButtons(!(m_settings.m_lFlags & FLAG_NO_PROJECT));
    m_menuKeys.SetMenuBar(MENU_NOCHILD, true); // the Project popup follows the new flags
    CreateScreenFont();
    if (!m_settings.m_bNoSession) RestoreSession(*this);
}

// ---- messages ----

void CQxFrame::OnWindowList(UINT nCode, HWND hChild) {
    // Only activation, a title change or a destroyed window can change the frame's caption. The
    // selector is told about every notification.
    if (nCode == WL_ACTIVATED || nCode == WL_TITLE_CHANGED || nCode == WL_DESTROYED) UpdateCaption();
    m_selector.WindowListChanged(nCode, hChild);
}

LRESULT CQxFrame::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Find and replace, DDE and help see each message first, and the first one that handles it
    // ends processing with 0.
    if (m_findReplace.OnMessage(nMsg, lParam) || m_ddeServer.OnMessage(nMsg, wParam, lParam) ||
        m_help.OnMessage(nMsg, wParam))
        return 0;
    switch (nMsg) {
    case WM_CREATE: {
        // Returning -1 from WM_CREATE makes CreateEx fail, and Create then reports false. The MDI
        // client's border is removed after it is made.
        if (!CreateClient(m_menuKeys.OnCreate())) return -1;
        ::SetWindowLongPtrA(m_hWndMDIClient, GWL_STYLE,
                            ::GetWindowLongPtrA(m_hWndMDIClient, GWL_STYLE) & ~WS_BORDER);
        m_ddeServer.Start();
        m_project.Create(m_hWnd);
        if (m_status.Shown()) m_status.Create(m_hWnd);
        if (!(m_settings.m_lFlags & FLAG_HIDE_TOOL_BAR)) m_toolBar.Create();
        m_menuKeys.SetMenuBar(MENU_NOCHILD);
        return 0;
    }
    case WM_SIZE:
        // When minimised, the client is not laid out again and no files are checked.
        if (wParam != SIZE_MINIMIZED) {
            LayoutClient();
            CheckModifiedFiles();
        }
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam) {
            // Files are checked when the program becomes active, but not while the frame is
            // minimised.
            if (!::IsIconic(m_hWnd)) CheckModifiedFiles();
        }
        m_status.OnMessage(nMsg, wParam);
        break;
    case WM_SYSCOLORCHANGE:
        m_status.OnMessage(nMsg, wParam);
        if (m_toolBar.Shown()) ToolBar().SysColorChange();
        break;
    case WM_TIMECHANGE:
        m_status.OnMessage(nMsg, wParam);
        break;
    case WM_CLOSE:
        // The default handling is not used, so the frame is destroyed only when Shutdown gets
        // every window's consent.
        App().Shutdown();
        return 0;
    case WM_QUERYENDSESSION:
        // Nonzero lets the session end; zero when a document window refused.
        return QueryCloseChildren();
    case WM_DESTROY: {
        // The project task is shut down before the frame goes, since the task reports to the
        // frame's window.
        m_project.Shutdown();
        m_menuKeys.OnDestroy();
        m_ddeServer.Stop();
        break;
    }
    case WM_INITMENUPOPUP:
        m_menuKeys.OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
        return 0;
    case WM_MENUSELECT:
        m_menuKeys.OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case UM_SETMENU:
        // Any other value is ignored.
        if (wParam == MENU_NOCHILD || wParam == MENU_CHILD) m_menuKeys.SetMenuBar(static_cast<int>(wParam));
        return 0;
    case UM_CARETPOS:
        // The whole LPARAM: a hex view's offsets pass 32 bits.
        SetCaretPosition(static_cast<std::int64_t>(lParam), static_cast<int>(wParam));
        return 0;
    case UM_WINDOWLIST:
        OnWindowList(static_cast<UINT>(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case UM_OPENFILE:
        OnOpenFileMessage(wParam, lParam);
        return 0;
    case UM_TASKDONE:
        m_project.OnTaskDone(wParam, lParam);
        // A finished task can change which buttons apply.
        UpdateToolBar();
        return 0;
    case WM_COMMAND: {
        // A command may start or end what the buttons depend on (a project task, a window).
        LRESULT r = CMdiFrame::WindowProc(nMsg, wParam, lParam);
        UpdateToolBar();
        return r;
    }
    case UM_PROJECTCHANGED:
        OnProjectChanged();
        return 0;
    case UM_GREPSTEP:
        CGrepDialog::Step(m_grep.Get(), nMsg, wParam, lParam);
        return 0;
    }
    return CMdiFrame::WindowProc(nMsg, wParam, lParam);
}

void CQxFrame::PostNcDestroy() {
    ::PostQuitMessage(0);
    delete this;
}
