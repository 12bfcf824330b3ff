// The Code Colours dialog.
#include "dialogs/colourdlg.h"
#include "resources/resource.h"
#include "text/syntaxscheme.h"

#include <commdlg.h>

// The dialog edits its own copy of the settings. The caller reads m_settings only after IDOK.
CColouringDialog::CColouringDialog(CWinHost& host, HWND hParent, const CSyntaxSettings& settings)
    : CDialog(IDD_COLOURING, hParent), m_host(host), m_settings(settings) {}

// The check boxes and the table are read back only in OnOK, but colour changes go straight into
// m_settings.
BOOL CColouringDialog::OnInitDialog() {
    ::CheckDlgButton(m_hWnd, IDC_CO_ENABLED, m_settings.bEnabled ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_CO_PRINT, m_settings.bPrint ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemTextA(m_hWnd, IDC_CO_FILES, m_settings.strFiles.c_str());
    // List position n corresponds to class SYN_KEYWORD + n. Current and DrawItem undo this offset.
    HWND hList = GetItem(IDC_CO_CLASSES);
    // The plain text keeps the window's colour: it is not offered.
    for (int c = SYN_KEYWORD; c < SYN_CLASSES; ++c)
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_host.ResString(IDS_SYNTAX_CLASS_FIRST + c).c_str()));
    ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
    return TRUE;
}

// Returns -1 when nothing is selected, and otherwise the class index rather than the list
// position.
int CColouringDialog::Current() const {
    LRESULT n = ::SendMessageA(GetItem(IDC_CO_CLASSES), LB_GETCURSEL, 0, 0);
    return n == LB_ERR ? -1 : static_cast<int>(n) + SYN_KEYWORD;
}

// The colour dialog opens on the class's effective colour, which is the scheme's colour when none
// was chosen. m_custom keeps custom colours between calls. Cancelling changes nothing.
void CColouringDialog::ChangeColour() {
    int c = Current();
    if (c < 0) return;
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = m_hWnd;
    cc.rgbResult = SyntaxColour(m_settings, static_cast<ESyntaxClass>(c), ::GetSysColor(COLOR_WINDOW));
    cc.lpCustColors = m_custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorA(&cc)) return;
    // Masking to 24 bits ensures a chosen colour never equals SYNTAX_SCHEME_COLOUR, which would
    // read as "not chosen". The list is repainted so its sample shows the new colour.
    m_settings.colours[static_cast<std::size_t>(c)] = cc.rgbResult & 0xFFFFFF;
    ::InvalidateRect(GetItem(IDC_CO_CLASSES), nullptr, TRUE);
}

// An itemID of -1 comes with an empty list, and then nothing is drawn.
void CColouringDialog::DrawItem(const DRAWITEMSTRUCT& di) {
    if (di.itemID == static_cast<UINT>(-1)) return;
    int c = static_cast<int>(di.itemID) + SYN_KEYWORD;
    bool bSel = (di.itemState & ODS_SELECTED) != 0;
    ::FillRect(di.hDC, &di.rcItem, ::GetSysColorBrush(bSel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // A sample of the colour on the window's background, then the class's name.
    int h = di.rcItem.bottom - di.rcItem.top;
    // The sample box is three item-heights wide. For example, a 16-pixel item gives a 48-pixel box
    // starting 2 pixels in.
    RECT rcSample{di.rcItem.left + 2, di.rcItem.top + 1, di.rcItem.left + 2 + 3 * h, di.rcItem.bottom - 1};
    ::FillRect(di.hDC, &rcSample, ::GetSysColorBrush(COLOR_WINDOW));
    std::uint32_t rgb = SyntaxColour(m_settings, static_cast<ESyntaxClass>(c), ::GetSysColor(COLOR_WINDOW));
    ::SetBkMode(di.hDC, TRANSPARENT);
    ::SetTextColor(di.hDC, rgb);
    ::DrawTextA(di.hDC, "AaBb", -1, &rcSample, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The label comes from the list's own string, which OnInitDialog loaded from the resources.
    char text[128] = "";
    ::SendMessageA(di.hwndItem, LB_GETTEXT, di.itemID, reinterpret_cast<LPARAM>(text));
    std::string label = text;
    // A class still on the scheme's colour gets the scheme marker after its name.
    if (m_settings.colours[static_cast<std::size_t>(c)] == SYNTAX_SCHEME_COLOUR) label += " " + m_host.ResString(IDS_SYNTAX_SCHEME);
    RECT rcText = di.rcItem;
    rcText.left = rcSample.right + 6;
    ::SetTextColor(di.hDC, ::GetSysColor(bSel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::DrawTextA(di.hDC, label.c_str(), -1, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The focus rectangle is drawn last, so it frames the whole item over both the sample and the
    // label.
    if (di.itemState & ODS_FOCUS) ::DrawFocusRect(di.hDC, &di.rcItem);
}

// A table that is refused keeps the dialog open, with the field focused and fully selected, and
// stores nothing. The colours are already in m_settings.
void CColouringDialog::OnOK() {
    std::string files = DialogItemText(m_hWnd, IDC_CO_FILES);
    if (!IsKnownSyntaxFileTable(files)) {
        m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_SYNTAX_BAD_FILES);
        ::SetFocus(GetItem(IDC_CO_FILES));
        ::SendMessageA(GetItem(IDC_CO_FILES), EM_SETSEL, 0, -1);
        return;
    }
    m_settings.strFiles = files;
    m_settings.bEnabled = ::IsDlgButtonChecked(m_hWnd, IDC_CO_ENABLED) == BST_CHECKED;
    m_settings.bPrint = ::IsDlgButtonChecked(m_hWnd, IDC_CO_PRINT) == BST_CHECKED;
    EndDialog(IDOK);
}

// A double click on a class does the same as the Change button.
bool CColouringDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_CO_CHANGE: ChangeColour(); return true;
    case IDC_CO_CLASSES:
        if (nCode == LBN_DBLCLK) ChangeColour();
        return true;
    // Default returns only the selected class to the scheme's colour. Reset All, below, returns
    // every class to it.
    case IDC_CO_DEFAULT:
        if (Current() >= 0) m_settings.colours[static_cast<std::size_t>(Current())] = SYNTAX_SCHEME_COLOUR;
        ::InvalidateRect(GetItem(IDC_CO_CLASSES), nullptr, TRUE);
        return true;
    case IDC_CO_RESET_ALL:
        m_settings.colours = CSyntaxSettings::MakeSchemeColours();
        ::InvalidateRect(GetItem(IDC_CO_CLASSES), nullptr, TRUE);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// For WM_DRAWITEM, wParam carries the control's id. Returning TRUE reports the item as drawn.
LRESULT CColouringDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_DRAWITEM && wParam == IDC_CO_CLASSES) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return CDialog::WindowProc(nMsg, wParam, lParam);
}
