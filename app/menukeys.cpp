// The frame's menus and keys: the menu bars and the editing popup, preparing popups, menu help
// on the status bar, the accelerator table and the key texts in the menus.
#include "app/menukeys.h"
#include "app/menutext.h"
#include "project/keybind_win.h"
#include "resources/resource.h"
#include "statusbar/qxstatus.h"
#include "ui/qxchild.h"

#include <iterator>

namespace {
const int WINDOW_POPUP_NOCHILD = 3; // "&Tools" of menu 3 carries the window list
const int WINDOW_POPUP_CHILD = 6;   // "&Window" of menu 4
const int PROJECT_POPUP_NOCHILD = 2;
const int PROJECT_POPUP_CHILD = 4;
// Index i is position i on the bar without a child, and the value is that popup's position in the
// child bar's numbering: no-child popup 3 counts as child popup 5, where the tools are rebuilt.
const int NOCHILD_TO_CHILD_POPUP[] = {0, 2, 4, 5, 7}; // popup positions of menu 3 in menu 4 terms
} // namespace

// m_accel keeps the built-in accelerator table and the frame's m_hAccelTable is pointed at the
// same handle.
HMENU CMenuKeys::LoadMenus() {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    m_hMenuNoChild = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_MENU_NOCHILD));
    m_accel.Reset(::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(IDR_ACCEL_MAIN)));
    m_host.Frame().m_hAccelTable = m_accel.Get();
    return m_hMenuNoChild;
}

HMENU CMenuKeys::OnCreate() {
    m_hMenuChild = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU_CHILD));
    return ::GetSubMenu(m_hMenuNoChild, WINDOW_POPUP_NOCHILD);
}

// A menu still attached to the frame is skipped here, as Windows destroys a window's own menu
// along with the window.
void CMenuKeys::OnDestroy() {
    HMENU hInUse = ::GetMenu(m_host.Frame().m_hWnd);
    if (m_hMenuNoChild && m_hMenuNoChild != hInUse) ::DestroyMenu(m_hMenuNoChild);
    if (m_hMenuChild && m_hMenuChild != hInUse) ::DestroyMenu(m_hMenuChild);
    m_hMenuNoChild = m_hMenuChild = nullptr;
}

// bForce installs the same bar again; each install sets m_bToolsChanged so the tool items are
// rebuilt the next time their popup opens.
void CMenuKeys::SetMenuBar(int nMenu, bool bForce) {
    if (nMenu != m_nCurrentMenu || bForce) {
        if (nMenu == MENU_CHILD && !m_hMenuChild)
            m_hMenuChild = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU_CHILD));
        HMENU hMenu = nMenu == MENU_CHILD ? m_hMenuChild : m_hMenuNoChild;
        HMENU hWindowPopup = ::GetSubMenu(hMenu, nMenu == MENU_CHILD ? WINDOW_POPUP_CHILD : WINDOW_POPUP_NOCHILD);
        ::SendMessageA(m_host.Frame().m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                       reinterpret_cast<LPARAM>(hWindowPopup));
        m_nCurrentMenu = nMenu;
        m_settings.m_bToolsChanged = true;
    }
    SetProjectPopupState();
    if (m_nCurrentMenu == MENU_NOCHILD) {
        // The last document went: its caret position would stay on the bar, naming nothing.
        m_host.SetCaretPosition(ZENDL_NO_LINE, 0);
        if (!m_settings.m_strProjectDir.empty()) m_host.Files().ChangeDirectory(m_settings.m_strProjectDir);
    }
    if (m_barChanged) m_barChanged();
}

void CMenuKeys::SetProjectPopupState() {
    const CMdiFrame& frame = m_host.Frame();
    BOOL bMax = FALSE;
    frame.GetActiveChildHandle(&bMax);
    // With the active child maximized, the child's system menu takes bar position 0 and each popup
    // moves one place right: the Project popup of the child bar is then at 5 instead of 4.
    int nProject = (m_nCurrentMenu == MENU_CHILD ? PROJECT_POPUP_CHILD : PROJECT_POPUP_NOCHILD) + (bMax ? 1 : 0);
    ::EnableMenuItem(::GetMenu(frame.m_hWnd), static_cast<UINT>(nProject),
                     MF_BYPOSITION | ((m_settings.m_lFlags & FLAG_NO_PROJECT) ? MF_GRAYED : MF_ENABLED));
    ::DrawMenuBar(frame.m_hWnd);
}

void CMenuKeys::RebuildRecentFiles(HMENU hPopup) {
    CQxSettings& app = m_settings;
    // Rebuilt only when the list changed and holds at least one name; the entries are inserted
    // above Exit.
    if (!app.m_bMruChanged || app.m_mruFiles[0].empty()) return;
    // Every recent-file id and the separator are removed first; an id not in the popup is simply
    // not found.
    for (UINT id = ID_FILE_MRU_SEPARATOR; id <= ID_FILE_MRU_LAST; ++id) ::DeleteMenu(hPopup, id, MF_BYCOMMAND);
    std::string cur = m_host.CurrentDirectory();
    // Names are taken in order up to the first empty one, MRU_SIZE at most.
    for (int i = 0; i < CQxSettings::MRU_SIZE && !app.m_mruFiles[static_cast<std::size_t>(i)].empty(); ++i) {
        std::string text = RecentFileMenuText(i, app.m_mruFiles[static_cast<std::size_t>(i)], cur);
        ::InsertMenuA(hPopup, ID_APP_EXIT, MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(ID_FILE_MRU_FIRST + i),
                      text.c_str());
    }
    ::InsertMenuA(hPopup, ID_APP_EXIT, MF_BYCOMMAND | MF_SEPARATOR, ID_FILE_MRU_SEPARATOR, nullptr);
    app.m_bMruChanged = false;
}

void CMenuKeys::RebuildTools(HMENU hPopup) {
    CQxSettings& app = m_settings;
    if (!app.m_bToolsChanged) return;
    for (UINT id = ID_TOOLS_USER_FIRST; id <= ID_TOOLS_USER_LAST; ++id) ::DeleteMenu(hPopup, id, MF_BYCOMMAND);
    // Each tool is appended at the end of the popup, its key text following its menu text.
    for (int i = 0; i < app.m_tools.Count(); ++i) {
        std::string text = app.m_tools.Tool(i).m_strMenuText + app.m_tools.AccelText(i);
        ::AppendMenuA(hPopup, MF_STRING, static_cast<UINT_PTR>(ID_TOOLS_USER_FIRST + i), text.c_str());
    }
    app.m_bToolsChanged = false;
}

void CMenuKeys::OnInitMenuPopup(HMENU hPopup, int nIndex, bool bSystem) {
    CMdiFrame& frame = m_host.Frame();
    if (bSystem || ::IsIconic(frame.m_hWnd)) return;
    BOOL bMax = FALSE;
    CQxChild* pChild = ChildFromHandle(frame.GetActiveChildHandle(&bMax));
    // The editing popup from TrackEditPopup gets edit-menu updating and nothing else.
    if (nIndex == 0 && m_menuPopup && hPopup == ::GetSubMenu(m_menuPopup, 0)) {
        frame.UpdateMenuItems(hPopup);
        if (pChild) pChild->UpdateEditMenu(hPopup, true);
        return;
    }
    // Only the popups of the menu bar itself are prepared by position.
    HMENU hBar = ::GetMenu(frame.m_hWnd);
    int nPos = -1;
    // The popup's position on the bar; a submenu nested deeper keeps -1 and gets only
    // UpdateMenuItems.
    for (int i = 0, n = ::GetMenuItemCount(hBar); i < n; ++i)
        if (::GetSubMenu(hBar, i) == hPopup) nPos = i;
    frame.UpdateMenuItems(hPopup);
    if (nPos < 0) return;
    nIndex = nPos;
    if (pChild && bMax) {
        if (nIndex == 0) return; // the child's system menu
        --nIndex;
    }
    if (!pChild) {
        // A popup past the table's end on the no-child bar is left as it is.
        if (nIndex >= static_cast<int>(std::size(NOCHILD_TO_CHILD_POPUP))) return;
        nIndex = NOCHILD_TO_CHILD_POPUP[nIndex];
    }
    // After the mapping, position 0 holds the recent files and position 5 the tools, in either
    // bar.
    if (nIndex == 0) RebuildRecentFiles(hPopup);
    if (nIndex == 5) {
        RebuildTools(hPopup);
        frame.UpdateMenuItems(hPopup);
    }
    if (pChild) pChild->UpdateMenuPopup(hPopup, nIndex);
}

void CMenuKeys::OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu) {
    // Flags of 0xFFFF with no menu is how WM_MENUSELECT tells that the menu closed.
    CMenuSelection sel{nItem, nFlags == 0xFFFF && !hMenu, (nFlags & MF_POPUP) != 0, (nFlags & MF_SYSMENU) != 0,
                       (nFlags & MF_SEPARATOR) != 0};
    m_host.StatusMessage(MenuHelpStringId(sel), 0);
}

void CMenuKeys::TrackEditPopup(POINT ptScreen) {
    // The popup menu is loaded on first use and kept after that.
    if (!m_menuPopup) m_menuPopup.Reset(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU_POPUP)));
    if (!m_menuPopup) return;
    ::TrackPopupMenu(::GetSubMenu(m_menuPopup, 0), TPM_CENTERALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0,
                     m_host.Frame().m_hWnd, nullptr);
}

// ---- key bindings ----

bool CMenuKeys::InstallAccelTable(const CAccelEditor& editor) {
    HACCEL hTable = CreateAccelTable(editor.Commit());
    if (!hTable) {
        ::MessageBeep(static_cast<UINT>(-1));
        m_host.MemoryAlert();
        return false; // the old table stays
    }
    m_accel.Reset(hTable);
    m_host.Frame().m_hAccelTable = m_accel.Get();
    return true;
}

void CMenuKeys::SetCommandKeyText(unsigned nCmd, const std::string& strKeyText) {
    // User tools have no fixed items in the menus: their key text is kept with the tool and shown
    // when RebuildTools appends it.
    if (nCmd >= ID_TOOLS_USER_FIRST && nCmd <= ID_TOOLS_USER_LAST) {
        int i = static_cast<int>(nCmd - ID_TOOLS_USER_FIRST);
        if (i < m_settings.m_tools.Count()) {
            m_settings.m_tools.SetAccelText(i, strKeyText);
            m_settings.m_bToolsChanged = true;
        }
        return;
    }
    for (HMENU hMenu : {m_hMenuNoChild, m_hMenuChild})
        if (hMenu) SetMenuKeyText(hMenu, nCmd, strKeyText);
}

// Rebuilds from the resources: fresh menus when asked, the built-in keys, then the store's
// bindings laid over them.
void CMenuKeys::ApplyKeyBindings(bool bReloadMenus) {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    if (bReloadMenus) {
        HMENU hNoChild = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_MENU_NOCHILD));
        HMENU hChild = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_MENU_CHILD));
        // Both menus must load; otherwise the new ones are freed and the old bar stays in use.
        if (hNoChild && hChild) {
            HMENU hOldNoChild = m_hMenuNoChild, hOldChild = m_hMenuChild;
            m_hMenuNoChild = hNoChild;
            m_hMenuChild = hChild;
            int nMenu = m_nCurrentMenu == MENU_CHILD ? MENU_CHILD : MENU_NOCHILD;
            m_nCurrentMenu = -1;
            SetMenuBar(nMenu); // detaches the old bar before it is destroyed
            if (hOldNoChild) ::DestroyMenu(hOldNoChild);
            if (hOldChild) ::DestroyMenu(hOldChild);
            // Fresh menus have no recent-file entries, so the flag makes the next opening of that
            // popup add them.
            m_settings.m_bMruChanged = true;
        } else {
            if (hNoChild) ::DestroyMenu(hNoChild);
            if (hChild) ::DestroyMenu(hChild);
            m_host.MemoryAlert();
        }
    }
    // The built-in entries are copied before the frame's table is replaced: the system may hand
    // out the same handle for the same resource.
    CAccelEditor editor;
    editor.Load(AccelTableEntries(::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(IDR_ACCEL_MAIN))));
    InstallAccelTable(editor);
    // Tool key texts are cleared first, so a tool keeps a key text only if a binding below gives
    // it one again.
    for (int i = 0; i < m_settings.m_tools.Count(); ++i) m_settings.m_tools.SetAccelText(i, "");
    CIniFile* pIni = m_settings.m_pIniFile.get();
    if (!pIni) return;
    bool bApplied = false;
    pIni->BeginSection(SECTION_KEY_BINDINGS);
    for (std::string strName, strValue; pIni->GetNextEntry(strName, strValue);) {
        int nIndex = FindCommandByName(strName);
        unsigned nKey = 0, nFlags = 0;
        // An entry is passed over when its name names no bindable command, its value does not
        // parse, the key is not acceptable, or the editor refuses it.
        if (nIndex < 0 || !ParseBindingValue(strValue, nKey, nFlags) || !BindingAcceptable(nFlags, nKey)) continue;
        unsigned short nCmd = BindableCommands()[static_cast<std::size_t>(nIndex)].nId;
        if (!editor.Set({static_cast<unsigned char>(nFlags), static_cast<unsigned short>(nKey), nCmd})) continue;
        SetCommandKeyText(nCmd, KeyText(nFlags, nKey));
        bApplied = true;
    }
    // The built-in table is already installed, so a second install is needed only when at least
    // one binding was applied.
    if (bApplied) InstallAccelTable(editor);
    // After reading, the section is removed from the store; CommitKeyBindings writes entries back
    // into it as bindings change.
    pIni->RemoveSection(SECTION_KEY_BINDINGS);
}

// An editor that was never loaded changes nothing; after a successful install each changed entry
// updates its key text and is written to the store, and the editor is reset in every case.
void CMenuKeys::CommitKeyBindings(CAccelEditor& editor) {
    if (!editor.Loaded()) return;
    if (InstallAccelTable(editor)) {
        for (CAccelEntry c; editor.NextChange(c);) {
            int nIndex = FindCommandById(c.nCmd);
            // Changes for commands outside the bindable list get neither a key text nor an entry
            // in the store.
            if (nIndex < 0) continue;
            SetCommandKeyText(c.nCmd, KeyText(c.fVirt, c.nKey));
            if (m_settings.m_pIniFile)
                m_settings.m_pIniFile->SetString(SECTION_KEY_BINDINGS,
                                                 BindableCommands()[static_cast<std::size_t>(nIndex)].pszName,
                                                 FormatBindingValue(c.nKey, c.fVirt));
        }
    }
    editor.Reset();
}

