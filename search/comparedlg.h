// File compare in the program: the Compare Files dialog, the command that runs it, and Compare with
// Saved for an edit window; both list the differences in a results log.
#pragma once

#include "edit/fileedit.h"
#include "framework/dialog.h"
#include "resources/resource.h"
#include "search/compare.h"
#include "ui/winhost.h"

#include <string>

class CCompareDialog : public CDialog {
public:
    explicit CCompareDialog(CWinHost& host);

    // Full paths after OK; what the fields start with before.
    std::string m_strFirst;
    std::string m_strSecond;
    CCompareOptions m_options;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    void EnableOK();
    void Browse();
    // The full path of an existing plain file named in the field; false, said and focused, if none.
    bool CheckName(int nId, std::string& strPath);
    int Say(UINT nType, const std::string& strText);

    CWinHost& m_host;
    int m_nFocus = IDC_COMPARE_FIRST; // the field Browse fills
};

// The options of the last Compare Files, for the rest of the run; Compare with Saved uses them too.
CCompareOptions& CompareOptions();

// Command "Compare Files": offers the modified windows for saving, asks for two files and lists their
// differences in a new log.
void CompareFiles(CWinHost& host);
// Command "Compare with Saved": the window's file on disk against its text now, nothing saved.
void CompareWithSaved(CWinHost& host, CQxFileEdit& wnd);
// Whether a window has a file to compare its text with.
bool CanCompareWithSaved(const CQxChild* pChild);
