// Code Colours (496), opened from Global Settings: the colouring switch, printing in colour, the
// table of files and languages, and the colour of each class through the system's colour dialog.
#pragma once

#include "core/syntaxsettings.h"
#include "framework/dialog.h"
#include "ui/winhost.h"

class CColouringDialog : public CDialog {
public:
    CColouringDialog(CWinHost& host, HWND hParent, const CSyntaxSettings& settings);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    int Current() const;
    void ChangeColour();
    void DrawItem(const DRAWITEMSTRUCT& di);

    CWinHost& m_host;

public:
    CSyntaxSettings m_settings; // what the user chose, after IDOK

private:
    COLORREF m_custom[16]{}; // the colour dialog's custom colours while this dialog is open
};
