// Global Settings (430): the program's options, spacing and, through six buttons, fonts, page
// layout, key bindings, tools and file filters. Nothing takes effect here; the caller applies
// the results after "Apply".
#pragma once

#include "core/syntaxsettings.h"
#include "core/tools.h"
#include "framework/dialog.h"
#include "print/pagelayout.h"
#include "project/keybind.h"
#include "ui/dlghelp.h"
#include "ui/winhost.h"

#include <string>

class CGlobalSettingsDialog : public CDialog {
public:
    CGlobalSettingsDialog(CWinHost& host, HACCEL hFrameTable);

    // Results after IDOK.
    int m_nTabSize = 0, m_nShiftWidth = 0;
    bool m_bSaveSettings = false, m_bSaveWindows = false;
    unsigned long m_lFlags = 0;

    // What the sub-dialogs returned; each counts only when its flag says it was confirmed.
    LOGFONTA m_lfScreen{}, m_lfPrinter{};
    std::string m_strHeader, m_strFooter;
    CPageMargins m_margins;
    CAccelEditor m_keys;
    CToolList m_tools;
    std::string m_strFilters;
    bool m_bScreenFontChanged = false, m_bPrinterFontChanged = false, m_bPageChanged = false,
         m_bKeysChanged = false, m_bToolsChanged = false, m_bFiltersChanged = false;
    CSyntaxSettings m_syntax; // Code Colours, when m_bSyntaxChanged
    bool m_bSyntaxChanged = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    void OnScreenFont();
    void OnPrinterFont();
    void OnPageSetup();
    void OnKeyBindings();
    void OnTools();
    void OnFileFilters();
    void OnColouring();
    // A field out of the range the settings keep: says so and puts the focus there; false.
    bool CheckRange(CNumEdit& field, long lMin, long lMax, unsigned nMessageId);

    CWinHost& m_host;
    HACCEL m_hFrameTable;
    CNumEdit m_tab{2}, m_indent{2};
};

// The flag bits the check boxes 263 to 276 show, in control order, and whether a check means set.
struct CFlagBox {
    int nId;
    unsigned long lFlag;
    bool bCheckedWhenSet;
};
extern const CFlagBox GLOBAL_FLAG_BOXES[14];
