// The Search commands and the program's one Find or Replace dialog (the common dialog, modeless).
#pragma once

#include "ui/winhost.h"

#include <windows.h>
#include <commdlg.h>
#include <string>

class CQxChild;
struct CSearchState;
struct CCmdUI;

class CFindReplaceDriver {
public:
    CFindReplaceDriver(CWinHost& host, CSearchState& search) : m_host(host), m_search(search) {}
    CFindReplaceDriver(const CFindReplaceDriver&) = delete;
    CFindReplaceDriver& operator=(const CFindReplaceDriver&) = delete;

    // Find, Replace, Find Next and Previous, Replace Next; false for any other command.
    bool OnCmdMsg(UINT nID, CCmdUI* pUI);
    // The dialog's registered message as the owner window receives it; false when it is not that message.
    bool OnMessage(UINT nMsg, LPARAM lParam);
    // The dialog's keys, before the owner's accelerators.
    bool PreTranslateMessage(MSG* pMsg);
    HWND Dialog() const { return m_hDialog; }

private:
    CQxChild* ActiveDocument() const;
    void OnFindDialogCommand(UINT nID);
    void OnFindNext(UINT nID);
    void OnReplaceNext(UINT);
    void OnUpdateFindNext(CCmdUI* pUI);
    void OnUpdateReplaceNext(CCmdUI* pUI);
    void OnFindReplaceMessage(const FINDREPLACEA& fr);
    void PlaceDialog(HWND hDlg);
    // Reaches the driver through a property of the dialog, set from the record on WM_INITDIALOG.
    static UINT_PTR CALLBACK HookProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);

    CWinHost& m_host;
    CSearchState& m_search; // the program's one search state
    HWND m_hDialog = nullptr;      // the open Find or Replace dialog
    bool m_bFindOnly = true;       // it is the Find dialog
    bool m_bFindTextEdited = true; // its find text changed since the last search
    FINDREPLACEA m_record{};       // the dialog's record; lives as long as the dialog
    std::string m_findBuffer, m_replaceBuffer;
    UINT m_nMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);
};
