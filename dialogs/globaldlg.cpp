// The Global Settings dialog and its sub-dialogs.
#include "dialogs/globaldlg.h"
#include "core/settingstext.h"
#include "dialogs/colourdlg.h"
#include "dialogs/otherdlgs.h"
#include "print/printer.h"
#include "project/keybind_win.h"
#include "project/projdlgs.h"
#include "resources/resource.h"

#include <commdlg.h>

// When bCheckedWhenSet is false, the box is checked while the bit is clear. For example, the
// status bar box is checked while FLAG_HIDE_STATUS_BAR is clear.
const CFlagBox GLOBAL_FLAG_BOXES[14] = {
    {IDC_GS_STATUS_BAR, FLAG_HIDE_STATUS_BAR, false},
    {IDC_GS_TOOL_BAR, FLAG_HIDE_TOOL_BAR, false},
    {IDC_GS_CLOCK, FLAG_HIDE_CLOCK, false},
    {IDC_GS_HSCROLL, FLAG_HIDE_HSCROLL, false},
    {IDC_GS_VSCROLL, FLAG_HIDE_VSCROLL, false},
    {IDC_GS_VISIBLE_ALERTS, FLAG_VISIBLE_ALERTS, true},
    {IDC_GS_PROJECT, FLAG_NO_PROJECT, false},
    {IDC_GS_MAKE_BAK, FLAG_MAKE_BAK, true},
    {IDC_GS_CONFIRM_UPDATING, FLAG_AUTO_SAVE, false},
    {IDC_GS_SPACE_DELIMITS, FLAG_SPACE_DELIMITS_WORDS, true},
    {IDC_GS_MAINTAIN_INDENT, FLAG_MAINTAIN_INDENT, true},
    {IDC_GS_BLOCK_INDENT, FLAG_BLOCK_INDENT, true},
    {IDC_GS_REPORT_MODIFIED, FLAG_REPORT_MODIFIED, true},
    {IDC_GS_COUNT_COLUMNS, FLAG_COUNT_VISIBLE_COLUMNS, true},
};

namespace {
// The help context passed to ShowHelp by the Help button.
const int HELP_GLOBAL_SETTINGS = 10;
// What the settings loader keeps; a value outside would last only until the next start.
const long TAB_MIN = 2, TAB_MAX = 8, INDENT_MIN = 1, INDENT_MAX = 8;

void Check(HWND hDlg, int nId, bool bOn) { ::CheckDlgButton(hDlg, nId, bOn ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND hDlg, int nId) { return ::IsDlgButtonChecked(hDlg, nId) == BST_CHECKED; }

// The stored value is returned whenever the key exists, even if it is empty. The default applies
// only when there is no settings file or no key.
std::string SettingOr(const CQxSettings& s, const char* pszKey, std::string strDefault) {
    std::string value;
    if (s.m_pIniFile && s.m_pIniFile->GetString(SECTION_SETTINGS, pszKey, value)) return value;
    return strDefault;
}
} // namespace

// The tools are copied, so edits in the Tools dialog stay here until the caller applies them.
CGlobalSettingsDialog::CGlobalSettingsDialog(CWinHost& host, HACCEL hFrameTable)
    : CDialog(IDD_GLOBAL_SETTINGS, host.Frame().m_hWnd), m_host(host), m_hFrameTable(hFrameTable) {
    m_tools.CopyFrom(host.Settings().m_tools);
}

BOOL CGlobalSettingsDialog::OnInitDialog() {
    const CQxSettings& s = m_host.Settings();
    Check(m_hWnd, IDC_GS_SAVE_SETTINGS, s.m_bSaveSettings);
    Check(m_hWnd, IDC_GS_REMEMBER_EDITS, s.m_bSaveWindows);
    // A box is checked when the state of its bit equals bCheckedWhenSet.
    for (const CFlagBox& b : GLOBAL_FLAG_BOXES) Check(m_hWnd, b.nId, ((s.m_lFlags & b.lFlag) != 0) == b.bCheckedWhenSet);
    ::ShowWindow(GetItem(IDC_GS_COUNT_COLUMNS), SW_HIDE);
    // The && skips the indent field if the tab field could not be made. The return value reports
    // whether both were created.
    bool bFields = m_tab.CreateOver(m_hWnd, IDC_GS_TAB_PLACE, IDC_GS_TAB) &&
                   m_indent.CreateOver(m_hWnd, IDC_GS_INDENT_PLACE, IDC_GS_INDENT);
    m_tab.SetValue(s.m_nTabSize);
    m_indent.SetValue(s.m_nShiftWidth);
    // These six flags are cleared on every initialisation. m_bSyntaxChanged is not among them.
    m_bScreenFontChanged = m_bPrinterFontChanged = m_bPageChanged = m_bKeysChanged = m_bToolsChanged =
        m_bFiltersChanged = false;
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    return bFields ? TRUE : FALSE;
}

// The value is widened to 64 bits before it is compared. For example, a tab size of 9 against the
// range 2 to 8 fails, shows the message, and selects the field.
bool CGlobalSettingsDialog::CheckRange(CNumEdit& field, long lMin, long lMax, unsigned nMessageId) {
    std::int64_t v = field.GetValue();
    if (v >= lMin && v <= lMax) return true;
    m_host.Ask(MB_OK | MB_ICONEXCLAMATION, nMessageId);
    ::SetFocus(field.m_hWnd);
    ::SendMessageA(field.m_hWnd, EM_SETSEL, 0, -1);
    return false;
}

// The tab size is checked before the indent. The first failure keeps the dialog open, and no
// result is assigned until both checks pass.
void CGlobalSettingsDialog::OnOK() {
    if (!CheckRange(m_tab, TAB_MIN, TAB_MAX, IDS_TAB_SIZE_RANGE)) return;
    if (!CheckRange(m_indent, INDENT_MIN, INDENT_MAX, IDS_INDENT_SIZE_RANGE)) return;
    m_nTabSize = static_cast<int>(m_tab.GetValue());
    m_nShiftWidth = static_cast<int>(m_indent.GetValue());
    m_bSaveSettings = Checked(m_hWnd, IDC_GS_SAVE_SETTINGS);
    m_bSaveWindows = Checked(m_hWnd, IDC_GS_REMEMBER_EDITS);
    // Starting from the current flags keeps every bit that no box in the table controls.
    unsigned long lFlags = m_host.Settings().m_lFlags;
    for (const CFlagBox& b : GLOBAL_FLAG_BOXES) {
        if (Checked(m_hWnd, b.nId) == b.bCheckedWhenSet)
            lFlags |= b.lFlag;
        else
            lFlags &= ~b.lFlag;
    }
    m_lFlags = lFlags;
    EndDialog(IDOK);
}

// The dialog opens on the current screen font and offers only fixed-pitch fonts. A cancel keeps
// any font chosen earlier.
void CGlobalSettingsDialog::OnScreenFont() {
    LOGFONTA lf{};
    ::GetObjectA(m_host.ScreenFont(), sizeof lf, &lf);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = m_hWnd;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_NOSIMULATIONS | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
    if (!::ChooseFontA(&cf)) return;
    m_lfScreen = lf;
    m_bScreenFontChanged = true;
}

// If no information context can be made for the printer, the button does nothing.
void CGlobalSettingsDialog::OnPrinterFont() {
    // The fonts offered are those of the printer the jobs go to: the one chosen in Print Setup.
    CDCHandle dc;
    if (!m_host.PrintSetup().CreatePrinterIC(dc)) return;
    LOGFONTA lf{};
    m_host.PrintSetup().GetPrinterFont(lf);
    if (lf.lfHeight < 0) {
        CClientDC screen(nullptr);
        lf.lfHeight = lf.lfHeight * ::GetDeviceCaps(screen, LOGPIXELSY) / -72;
    }
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = m_hWnd;
    cf.hDC = dc.Get();
    cf.lpLogFont = &lf;
    cf.Flags = CF_BOTH | CF_FIXEDPITCHONLY | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
    if (!::ChooseFontA(&cf)) return;
    // iPointSize is in tenths of a point, so 100 is stored as -10.
    lf.lfHeight = -(cf.iPointSize / 10);
    m_lfPrinter = lf;
    m_bPrinterFontChanged = true;
}

// Header and footer start from the settings file, or from the resource defaults when a key is
// missing. They never start from an earlier confirmation in this dialog.
void CGlobalSettingsDialog::OnPageSetup() {
    CPageSetupDialog dlg(m_host, m_hWnd);
    const CQxSettings& s = m_host.Settings();
    dlg.m_strHeader = SettingOr(s, "PageHeader", m_host.ResString(IDS_DEFAULT_HEADER));
    dlg.m_strFooter = SettingOr(s, "PageFooter", m_host.ResString(IDS_DEFAULT_FOOTER));
    dlg.m_margins = m_host.PrintSetup().GetPageMargins();
    if (dlg.DoModal() != IDOK) return;
    m_strHeader = dlg.m_strHeader;
    m_strFooter = dlg.m_strFooter;
    m_margins = dlg.m_margins;
    m_bPageChanged = true;
}

// The key bindings dialog works directly on m_keys.
void CGlobalSettingsDialog::OnKeyBindings() {
    CKeyBindingsDialog dlg(m_host, m_keys, m_hFrameTable, m_hWnd);
    if (dlg.DoModal() == IDOK)
        m_bKeysChanged = true;
    else if (!m_bKeysChanged)
        m_keys.Reset(); // nothing confirmed yet: the next opening starts from the frame's table
}

// The Tools dialog starts from the copy held here, and its result replaces that copy only on IDOK.
void CGlobalSettingsDialog::OnTools() {
    CToolsDialog dlg(m_host, m_tools, m_hWnd);
    if (dlg.DoModal() != IDOK) return;
    m_tools.CopyFrom(dlg.m_tools);
    m_bToolsChanged = true;
}

// The list always starts from the saved settings, not from m_strFilters.
void CGlobalSettingsDialog::OnFileFilters() {
    CFileFiltersDialog dlg(m_host, m_hWnd, ReadFilterList(m_host.Settings(), m_host.ResString(IDS_FILE_FILTERS)));
    if (dlg.DoModal() != IDOK) return;
    m_strFilters = dlg.m_strList;
    m_bFiltersChanged = true;
}

// Once a choice has been confirmed, reopening continues from it rather than from the saved
// settings.
void CGlobalSettingsDialog::OnColouring() {
    CColouringDialog dlg(m_host, m_hWnd, m_bSyntaxChanged ? m_syntax : m_host.Settings().m_syntax);
    if (dlg.DoModal() != IDOK) return;
    m_syntax = dlg.m_settings;
    m_bSyntaxChanged = true;
}

// Unchecking Maintain clears Block, and checking Block checks Maintain, so Block is never left
// checked without Maintain.
bool CGlobalSettingsDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_GS_MAINTAIN_INDENT:
        if (nCode == BN_CLICKED && !Checked(m_hWnd, IDC_GS_MAINTAIN_INDENT)) Check(m_hWnd, IDC_GS_BLOCK_INDENT, false);
        return true;
    case IDC_GS_BLOCK_INDENT:
        if (nCode == BN_CLICKED && Checked(m_hWnd, IDC_GS_BLOCK_INDENT)) Check(m_hWnd, IDC_GS_MAINTAIN_INDENT, true);
        return true;
    case IDC_GS_SCREEN_FONT: OnScreenFont(); return true;
    case IDC_GS_PRINTER_FONT: OnPrinterFont(); return true;
    case IDC_GS_PAGE_SETUP: OnPageSetup(); return true;
    case IDC_GS_KEY_BINDINGS: OnKeyBindings(); return true;
    case IDC_GS_TOOLS: OnTools(); return true;
    case IDC_GS_FILE_FILTERS: OnFileFilters(); return true;
    case IDC_GS_COLOURING: OnColouring(); return true;
    // Opens help at the Global Settings context.
    case IDC_HELP_BUTTON: m_host.ShowHelp(HELP_GLOBAL_SETTINGS); return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}
