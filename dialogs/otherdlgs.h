// Page Setup and File Open Filters: the page layout and the file-dialog filters, edited for
// Global Settings, which stores them when it is applied.
#pragma once

#include "core/settingstext.h"
#include "framework/dialog.h"
#include "print/pagelayout.h"
#include "ui/dlghelp.h"
#include "ui/winhost.h"

#include <string>

// Page Setup (470): header, footer and margins in the unit the system's settings choose.
class CPageSetupDialog : public CDialog {
public:
    CPageSetupDialog(CWinHost& host, HWND hParent);
    // In: what to show; out after IDOK: what was entered (margins in hundredths of a centimetre).
    std::string m_strHeader, m_strFooter;
    CPageMargins m_margins;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    CWinHost& m_host;
    bool m_bInches;
    char m_chSeparator;
};

// File Open Filters (494): up to ten descriptions with their wild cards.
class CFileFiltersDialog : public CDialog, private CListItems {
public:
    CFileFiltersDialog(CWinHost& host, HWND hParent, const std::string& strList);
    std::string m_strList; // the edited list in its stored form, after IDOK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    // The list of filters; a filter that is not valid is refused with a beep.
    int ItemCount() const override;
    std::string ItemText(int i) const override;
    bool StoreCurrent() override;
    void ShowItem(int i) override;
    void EraseItem(int i) override;
    void MoveItem(int i, int j) override;
    void EnableControls();
    void OnNew();
    CWinHost& m_host;
    CFilterList m_list;
    int m_nCurrent = -1;
};
