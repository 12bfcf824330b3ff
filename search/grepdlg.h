// The Global Search dialog (modeless) and the search the frame runs for it.
#pragma once

#include "framework/dialog.h"
#include "framework/modeless.h"
#include "ui/winhost.h"

#include <string>

class CGrepDialog : public CDialog {
public:
    // Command "Global Search" when no dialog is open: the new dialog, shown, or null.
    static CGrepDialog* Open(CWinHost& host);
    // Again while it is open: it takes the selection again and comes to the front.
    void BringToFront();
    CModelessLink& Link() { return m_link; }
    // The frame's UM_GREPSTEP from the dialog: runs the search. Anything but the frame's open
    // dialog, sent by our own code, is ignored.
    static void Step(CGrepDialog* pDialog, UINT nMsg, WPARAM wParam, LPARAM lParam);

    // What OK stored last; the search reads them.
    std::string m_strText;
    std::string m_strFiles;
    std::string m_strDirectory; // the current directory when the dialog was made, until one is entered
    bool m_bMatchCase = true;
    bool m_bWholeWord = false;
    bool m_bListLines = true;
    bool m_bSubdirectories = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    explicit CGrepDialog(CWinHost& host);
    // A selection within one line of the active window becomes the search text, as for Find.
    void TakeSelection();
    // The files from "GrepFiles", the stored directory and check boxes.
    void Fill();
    void EnableOK();
    void Browse();
    void Close();
    // Runs the search of the stored texts and shows the dialog again.
    void Search();
    int Say(UINT nType, const std::string& strText);

    CWinHost& m_host;
    CModelessLink m_link;
};
