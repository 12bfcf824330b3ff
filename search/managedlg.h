// Manage Files: the modeless dialog, its two confirmation dialogs and the system's file operations.
#pragma once

#include "framework/dialog.h"
#include "framework/modeless.h"
#include "search/filemanage.h"
#include "ui/winfileops.h"
#include "ui/winhost.h"

class CManageFilesDialog : public CDialog {
public:
    // Opens the dialog: the new dialog, shown, or null.
    static CManageFilesDialog* Open(CWinHost& host);
    CModelessLink& Link() { return m_link; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;
    void OnCancel() override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    explicit CManageFilesDialog(CWinHost& host);
    void RunAction(UINT nButton);
    void Browse();

    CWinHost& m_host;
    CWinManageOps m_ops;
    CModelessLink m_link;
};
