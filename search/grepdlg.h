// The Global Search dialog (modeless) and the search the frame runs for it.
#pragma once

#include "framework/dialog.h"
#include "ui/winhost.h"

#include <string>

class CGrepDialog : public CDialog {
public:
    // Command "Global Search": brings the open dialog to the top, or opens one. pDialog is the
    // frame's one pointer to it.
    static void Show(CWinHost& host, CGrepDialog*& pDialog);
    // The frame's UM_GREPSTEP from the dialog: runs the search, or, when the dialog is closing,
    // forgets it. Anything but the frame's own dialog, sent by our own code, is ignored.
    static void Step(CGrepDialog*& pDialog, UINT nMsg, WPARAM wParam, LPARAM lParam);

    // What OK stored last; the search reads them.
    std::string m_strText;
    std::string m_strFiles;
    std::string m_strDirectory; // the current directory when the dialog was made, until one is entered
    bool m_bMatchCase = true;
    bool m_bWholeWord = false;
    bool m_bListLines = true;
    bool m_bSubdirectories = false;
    bool m_bClosing = false;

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
};
