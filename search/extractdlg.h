// Extract Strings in the program: its dialog and the command that scans the files into a log.
#pragma once

#include "framework/dialog.h"
#include "ui/winhost.h"

#include <string>

class CExtractDialog : public CDialog {
public:
    explicit CExtractDialog(CWinHost& host);

    std::string m_strFiles;       // the Binary Files text
    std::string m_strPattern;     // the default pattern at first
    bool m_bPatternFocus = false; // the pattern was refused: the field to mend gets the focus

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    void EnableOK();
    void Browse();

    CWinHost& m_host;
};

// Command "Extract Strings": asks for files and a pattern, then lists each file's strings with their
// offsets in a navigable log.
void ExtractStrings(CWinHost& host);
