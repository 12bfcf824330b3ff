// The main frame: the MDI client, the status and tool bars, the file and window commands, and the
// routing of the rest to its parts (find and replace, DDE, project commands, menus and keys, mail).
// It is the host of the document windows: they reach the program through it.
#pragma once

#include "app/ddeserver.h"
#include "app/docfactory.h"
#include "app/findreplace.h"
#include "app/helppart.h"
#include "app/mailpart.h"
#include "app/menukeys.h"
#include "app/profile_win.h"
#include "app/statuspart.h"
#include "app/projectpart.h"
#include "app/toolbarpart.h"
#include "app/selectorpart.h"
#include "core/cmdline.h"
#include "core/fileref.h"
#include "core/messages.h"
#include "core/settings.h"
#include "framework/handles.h"
#include "framework/mdi.h"
#include "print/printer.h"
#include "search/grepdlg.h"
#include "search/managedlg.h"
#include "text/findtext.h"
#include "ui/winhost.h"

#include <shellapi.h>
#include <string>
#include <vector>

class CMapiLibrary;
class CGlobalSettingsDialog;

class CQxFrame : public CMdiFrame, public CWinHost {
public:
    CQxFrame(CQxSettings& settings, CWinSettingsSystem& files, CMapiLibrary& mapi)
        : m_settings(settings), m_files(files), m_mail(*this, mapi) {}

    bool Create(const std::string& strTitle, DWORD dwStyle, const CWindowPlacement* pPlace);
    // Asks every document window whether it may close; false at the first refusal.
    bool QueryCloseChildren();
    CFramePlacement Placement() const;

    // Hands an open request to the frame as UM_OPENFILE; false when it could not be made.
    bool SendOpenRequest(const COpenRequest& req);
    void ArrangeWindows(int nArrange);
    void HideClient(bool bHide);
    // The status bar; its window exists only while the bar is shown.
    CFrameStatus& Status() { return m_status; }
    // ---- tool bar, window selector, Manage Files
    void ShowToolBar(bool bShow) { m_toolBar.Show(bShow); }
    void ShowProjectButtons(bool bShow) { m_toolBar.ShowProjectButtons(bShow); }
    void UpdateToolBar() { m_toolBar.Update(m_menuKeys.CurrentMenu() == MENU_CHILD); }
    // At program end: closes the selector, which records its place, or records that it was closed.
    void CloseSelector() { m_selector.Close(); }
    CQxToolBar& ToolBar() { return m_toolBar.Bar(); }
    CWinSelector* Selector() const { return m_selector.Get(); }
    CManageFilesDialog* ManageFiles() const { return m_manageFiles.Get(); }
    CGrepDialog* GlobalSearch() const { return m_grep.Get(); }

    // Session entries that could not be reopened at start-up; they are kept for the next one.
    std::vector<std::string> m_unrestoredSession;

    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;
    bool PreTranslateMessage(MSG* pMsg) override;

    // ---- the host of the document windows (framehost.cpp)
    const CQxSettings& Settings() const override { return m_settings; }
    void SetArrange(int nArrange) override { m_settings.m_nArrange = nArrange; }
    void AddRecentFile(const std::string& strPath) override;
    void RecentFilesChanged() override { m_settings.m_bMruChanged = true; }
    std::string ResString(unsigned nId) override;
    int ShowMessage(unsigned nType, const std::string& strText) override;
    void Alert(unsigned nType) override;
    void MemoryAlert() override;
    void StatusMessage(unsigned nId, int nSeconds) override { m_status.Message(nId, nSeconds); }
    void StatusText(const std::string& strText, int nSeconds) override { m_status.Text(strText, nSeconds); }
    void BeginWait(bool bHide = false) override;
    void EndWait() override;
    CFileSystem& Files() override { return m_files; }
    void ShowHelp(int nContext) override;
    CMdiFrame& Frame() override { return *this; }
    CDocumentFactory& Documents() override { return m_documents; }
    CQxChild* OpenFile(const COpenRequest& req) override { return m_documents.Open(req); }
    // The font of the edit windows, from the settings; the system's fixed font when they name none.
    HFONT ScreenFont() override;
    // Made anew from the settings; the windows are told by the caller.
    void CreateScreenFont();
    void SetStatusSwitch(Switch which, bool bOn) override { m_status.Switch(which, bOn); }
    void SetIndentSelection(int nState) override { m_status.Indent(nState); }
    void SetEncodingField(int nItem) override { m_status.Encoding(nItem); }
    void SetCaretPosition(std::int64_t llLine, int nColumn) override { m_status.Caret(llLine, nColumn); }
    void TrackEditPopup(POINT ptScreen) override;
    CSearchState& SearchState() override { return m_search; }
    CPrintSetup& PrintSetup() override { return m_printSetup; }

    // The parts the frame routes commands and messages to.
    CFindReplaceDriver& FindReplace() { return m_findReplace; }
    CProjectCommands& Project() { return m_project; }
    CMenuKeys& Menus() { return m_menuKeys; }

    unsigned m_nAlertCount = 0; // alerts given so far; tests read it, since a beep cannot be heard

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    // Open requests and dropped files
    void OnOpenFileMessage(WPARAM wParam, LPARAM lParam);
    void OnDropFiles(HDROP hDrop);
    void OnWindowList(UINT nCode, HWND hChild);
    void CheckModifiedFiles();
    void LayoutClient();
    void OnWindowSelector(UINT) { m_selector.Show(); }
    void OnManageFiles(UINT);
    // Commands
    void OnAppExit(UINT);
    void OnFileNew(UINT);
    void OnFileOpen(UINT);
    void OnSaveAll(UINT);
    void OnPrintSetup(UINT);
    void OnRecentFile(UINT nID);
    void OnUpdateRecentFile(CCmdUI* pUI);
    void OnWindowArrange(UINT nID);
    void OnWindowCloseAll(UINT);
    void OnGlobalSearch(UINT);
    // A change of project: the windows close, the session and settings are written, and the
    // settings of the new one are read when UM_PROJECTCHANGED comes back.
    void ChangeProject(const std::string& path);
    void OnProjectChanged();
    // The frame's caption follows the active document window while it is maximised.
    void UpdateCaption();

    CQxSettings& m_settings;
    CWinSettingsSystem& m_files;
    CFontHandle m_screenFont; // null while the system's fixed font is in use
    CMailCommand m_mail;
    CHelpPages m_help{*this, m_settings, [this] { return m_selector.HasFocus(); }};
    CDocumentFactory m_documents{*this};
    CFrameStatus m_status{m_settings, *this};
    int m_nWaitDepth = 0;
    HCURSOR m_hSavedCursor = nullptr;
    CPrintSetup m_printSetup{*this};   // the printer chosen for the run
    CSearchState m_search;             // the one search state of the program
    CFindReplaceDriver m_findReplace{*this, m_search};

    CMenuKeys m_menuKeys{*this, m_settings, [this] { UpdateToolBar(); }};
    CDdeServer m_ddeServer{*this, [this](const COpenRequest& req) { return SendOpenRequest(req); }};
    CModeless<CGrepDialog> m_grep;
    CFrameToolBar m_toolBar{*this, m_settings, [this] { LayoutClient(); }, [this] { UpdateToolBar(); }};
    CModeless<CManageFilesDialog> m_manageFiles;
    CSelectorPart m_selector{*this, m_settings};
    CProjectCommands m_project{*this, m_settings, [this](const std::string& strPath) { ChangeProject(strPath); }};

    // ---- Global Settings (framesettings.cpp)
    void OnGlobalSettings(UINT);
    void ApplyGlobalSettings(CGlobalSettingsDialog& dlg, unsigned long lOldFlags, int nOldTabSize);
};

// Records the file windows in section "Session", from the topmost down, with the entries that could
// not be reopened at start-up after them (the settings store must exist).
void RecordSession(CQxFrame& frame);
// Reopens the recorded windows, the topmost last so it ends on top, and arranges them.
void RestoreSession(CQxFrame& frame);
