// The main frame: MDI client, menus, program-wide commands, the private messages, DDE and
// dropped files.
#pragma once

#include "app/cmdline.h"
#include "app/fileref.h"
#include "app/settings.h"
#include "framework/handles.h"
#include "framework/mdi.h"

#include <shellapi.h>
#include <memory>
#include <string>

class CQxChild;

class CQxFrame : public CMdiFrame {
public:
    enum Switch { SWITCH_OVERTYPE, SWITCH_READ_ONLY, SWITCH_MODIFIED, SWITCH_AUTO_SAVE };

    bool Create(const std::string& strTitle, DWORD dwStyle, const CWindowPlacement* pPlace);
    // Asks every document window whether it may close; false at the first refusal.
    bool QueryCloseChildren();
    CFramePlacement Placement() const;

    // Opens or activates the file of an open request and moves to its position.
    void OpenRequest(const COpenRequest& req, bool bWait);
    // Hands an open request to the frame as UM_OPENFILE; false when it could not be made.
    bool SendOpenRequest(const COpenRequest& req);
    void ArrangeWindows(int nArrange);

    // Status bar: notices, switches, the caret position (line -1 blanks it).
    void ShowStatusMessage(UINT nId, int nSeconds);
    void ShowStatusText(const std::string& strText, int nSeconds);
    void SetStatusSwitch(Switch which, bool bOn);
    void SetIndentSelection(int nState);
    void SetCaretPosition(long lLine, int nColumn);
    void HideClient(bool bHide);
    // The right-button popup (menu 5) at a screen point.
    void TrackEditPopup(POINT ptScreen);
    // The last document window went away.
    void OnLastChildDeactivated();

    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    CQxChild* m_pActiveChild = nullptr; // the document window most recently activated
    int m_nCurrentMenu = 3;             // menu bar in use: 3 or 4

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    // Menus
    void SetMenuBar(int nMenu);
    void OnInitMenuPopup(HMENU hPopup, int nIndex, bool bSystem);
    void RebuildRecentFiles(HMENU hPopup);
    void RebuildTools(HMENU hPopup);
    void OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu);
    // DDE, open requests and dropped files
    LRESULT OnDdeInitiate(HWND hClient, LPARAM lParam);
    void OnDdeExecute(HWND hClient, LPARAM lParam);
    void OnOpenFileMessage(WPARAM wParam, LPARAM lParam);
    void OnDropFiles(HDROP hDrop);
    void OnWindowList(UINT nCode, HWND hChild);
    void CheckModifiedFiles();
    void LayoutClient();
    void CreateStatusBar();
    bool StatusBarShown() const;
    // Commands
    void OnAppExit(UINT);
    void OnFileNew(UINT);
    void OnFileOpen(UINT);
    void OnSaveAll(UINT);
    void OnRecentFile(UINT nID);
    void OnUpdateRecentFile(CCmdUI* pUI);
    void OnWindowArrange(UINT nID);
    void OnWindowCloseAll(UINT);
    void OnHelp(UINT nID);
    void OnMail(UINT);
    void OnUpdateMail(CCmdUI* pUI);

    HMENU m_hMenuNoChild = nullptr; // menu 3; the one not attached is destroyed with the frame
    HMENU m_hMenuChild = nullptr;   // menu 4
    CMenuHandle m_menuPopup;        // menu 5, loaded on first use
    CAccelHandle m_accel;           // accelerator table 2 as the key bindings left it
    // Fields of the status bar, as the library numbered them.
    UINT m_nFieldPos = 0, m_nFieldOvr = 0, m_nFieldIndent = 0, m_nFieldRead = 0, m_nFieldModified = 0,
         m_nFieldAutoSave = 0;
    ATOM m_atomApp = 0;             // "Orbeld" and "System" for DDE initiates
    ATOM m_atomTopic = 0;
};

// Opens a help page for a context number (0 the contents, -1 the index).
void ShowHelp(int nContext);
