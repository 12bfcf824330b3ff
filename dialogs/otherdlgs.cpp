// Page Setup and File Open Filters.
#include "dialogs/otherdlgs.h"
#include "resources/resource.h"
#include "ui/dlghelp.h"

#include <utility>

namespace {
const int HELP_PAGE_SETUP = 29;
const int HELP_FILE_FILTERS = 64;
const int MARGIN_FIELDS[] = {IDC_PS_LEFT, IDC_PS_RIGHT, IDC_PS_TOP, IDC_PS_BOTTOM}; // the order they are read in
} // namespace

// ---- Page Setup ----

CPageSetupDialog::CPageSetupDialog(CWinHost& host, HWND hParent)
    : CDialog(IDD_PAGE_SETUP, hParent), m_host(host) {
    // An iMeasure of 0 means centimetres; any other value, and a missing key, gives inches.
    m_bInches = ::GetProfileIntA("intl", "iMeasure", 1) != 0;
    char sep[8] = "";
    ::GetProfileStringA("intl", "sDecimal", ".", sep, sizeof sep);
    // Only the first character of sDecimal is used, and an empty value falls back to '.'.
    m_chSeparator = sep[0] ? sep[0] : '.';
}

BOOL CPageSetupDialog::OnInitDialog() {
    ::SetDlgItemTextA(m_hWnd, IDC_PS_MARGINS, m_host.ResString(m_bInches ? IDS_MARGINS_INCHES : IDS_MARGINS_CM).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PS_HEADER, m_strHeader.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_PS_FOOTER, m_strFooter.c_str());
    // Listed in MARGIN_FIELDS order, so values[i] goes into field i.
    const int values[] = {m_margins.nLeft, m_margins.nRight, m_margins.nTop, m_margins.nBottom};
    for (int i = 0; i < 4; ++i)
        ::SetDlgItemTextA(m_hWnd, MARGIN_FIELDS[i], FormatMargin(values[i], m_bInches, m_chSeparator).c_str());
    return TRUE;
}

void CPageSetupDialog::OnOK() {
    // All four fields are parsed before anything is stored, so one bad field leaves the header,
    // footer and margins as they came in.
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ParseMargin(DialogItemText(m_hWnd, MARGIN_FIELDS[i]), m_bInches, m_chSeparator, values[i])) {
            // The dialog stays open. The bad field gets the focus with its text selected, so
            // typing replaces it.
            m_host.Ask(MB_OK | MB_ICONSTOP, IDS_INVALID_MARGIN);
            HWND hField = GetItem(MARGIN_FIELDS[i]);
            ::SetFocus(hField);
            ::SendMessageA(hField, EM_SETSEL, 0, -1);
            return;
        }
    }
    m_strHeader = DialogItemText(m_hWnd, IDC_PS_HEADER);
    m_strFooter = DialogItemText(m_hWnd, IDC_PS_FOOTER);
    m_margins.nLeft = values[0];
    m_margins.nRight = values[1];
    m_margins.nTop = values[2];
    m_margins.nBottom = values[3];
    EndDialog(IDOK);
}

bool CPageSetupDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    if (nId == IDC_HELP_BUTTON) {
        m_host.ShowHelp(HELP_PAGE_SETUP);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// ---- File Open Filters ----

CFileFiltersDialog::CFileFiltersDialog(CWinHost& host, HWND hParent, const std::string& strList)
    : CDialog(IDD_FILE_FILTERS, hParent), m_host(host), m_list(CFilterList::Parse(strList)) {}

BOOL CFileFiltersDialog::OnInitDialog() {
    HWND hList = GetItem(IDC_FF_LIST);
    for (const CFileFilter& f : m_list.m_filters)
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.strDescription.c_str()));
    // With no filters, ShowItem(-1) clears the list's selection and empties both fields.
    ShowItem(m_list.m_filters.empty() ? -1 : 0);
    return TRUE;
}

void CFileFiltersDialog::ShowItem(int i) {
    // Set first, because EnableControls reads it to decide Up and Down.
    m_nCurrent = i;
    ::SendMessageA(GetItem(IDC_FF_LIST), LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    CFileFilter none;
    // An index of -1 means no filter; the default-constructed filter then supplies empty strings
    // for both fields.
    const CFileFilter& f = i >= 0 ? m_list.m_filters[static_cast<std::size_t>(i)] : none;
    ::SetDlgItemTextA(m_hWnd, IDC_FF_DESCRIPTION, f.strDescription.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_FF_WILDCARDS, f.strWildCards.c_str());
    EnableControls();
}

int CFileFiltersDialog::ItemCount() const { return static_cast<int>(m_list.m_filters.size()); }

std::string CFileFiltersDialog::ItemText(int i) const {
    // The index is not checked here; it comes from EditListItems or from the current filter.
    return m_list.m_filters[static_cast<std::size_t>(i)].strDescription;
}

// The index is not checked here either; EditListItems supplies it.
void CFileFiltersDialog::EraseItem(int i) { m_list.m_filters.erase(m_list.m_filters.begin() + i); }

void CFileFiltersDialog::MoveItem(int i, int j) {
    std::swap(m_list.m_filters[static_cast<std::size_t>(i)], m_list.m_filters[static_cast<std::size_t>(j)]);
}

void CFileFiltersDialog::EnableControls() {
    const int n = static_cast<int>(m_list.m_filters.size());
    ::EnableWindow(GetItem(IDC_FF_NEW), n < static_cast<int>(CFilterList::MAX_FILTERS));
    // Down needs a filter after the current one: with three filters and the third current, 2 + 1 <
    // 3 fails and Down is off. OK needs a filter and a non-empty description, which is why
    // EN_CHANGE on the description calls this again.
    for (int id : {IDC_FF_DELETE, IDC_FF_DESCRIPTION, IDC_FF_WILDCARDS}) ::EnableWindow(GetItem(id), n > 0);
    ::EnableWindow(GetItem(IDC_FF_UP), m_nCurrent > 0);
    ::EnableWindow(GetItem(IDC_FF_DOWN), m_nCurrent >= 0 && m_nCurrent + 1 < n);
    ::EnableWindow(GetItem(IDOK), n > 0 && GetItemTextLength(IDC_FF_DESCRIPTION) > 0);
}

bool CFileFiltersDialog::StoreCurrent() {
    // With no current filter there is nothing to keep, so callers may go on.
    if (m_nCurrent < 0) return true;
    CFileFilter f{DialogItemText(m_hWnd, IDC_FF_DESCRIPTION), DialogItemText(m_hWnd, IDC_FF_WILDCARDS)};
    // A bar would split the field in two when the list is stored.
    int nBad = 0;
    // The description is checked first, so when both fields are bad the focus goes to the
    // description.
    if (f.strDescription.empty() || !CFilterList::FieldAllowed(f.strDescription))
        nBad = IDC_FF_DESCRIPTION;
    else if (f.strWildCards.empty() || !CFilterList::FieldAllowed(f.strWildCards))
        nBad = IDC_FF_WILDCARDS;
    if (nBad) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ::SetFocus(GetItem(nBad));
        // Returning false leaves the list and the current filter unchanged; OnNew and OnOK both
        // stop on it.
        return false;
    }
    m_list.m_filters[static_cast<std::size_t>(m_nCurrent)] = std::move(f);
    // The list line is rewritten from the stored description, which the user may have edited.
    SetListLine(GetItem(IDC_FF_LIST), m_nCurrent, ItemText(m_nCurrent));
    return true;
}

void CFileFiltersDialog::OnNew() {
    // Keeps the current filter before moving away from it; if that filter is refused, no new one
    // is made.
    if (!StoreCurrent()) return;
    if (m_list.m_filters.size() >= CFilterList::MAX_FILTERS) return;
    // The new filter's wild cards are empty, so StoreCurrent refuses it. OK, and another New, stay
    // blocked until wild cards are entered.
    m_list.m_filters.push_back({"New", ""});
    int i = static_cast<int>(m_list.m_filters.size()) - 1;
    ::SendMessageA(GetItem(IDC_FF_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("New"));
    ShowItem(i);
    HWND hDesc = GetItem(IDC_FF_DESCRIPTION);
    ::SetFocus(hDesc);
    ::SendMessageA(hDesc, EM_SETSEL, 0, -1);
}

void CFileFiltersDialog::OnOK() {
    // m_strList is written only when the current filter is accepted; a refusal keeps the dialog
    // open.
    if (!StoreCurrent()) return;
    m_strList = m_list.Join();
    EndDialog(IDOK);
}

bool CFileFiltersDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    HWND hList = GetItem(IDC_FF_LIST);
    auto& filters = m_list.m_filters;
    // The current index is read before any action changes it.
    const int i = m_nCurrent;
    switch (nId) {
    case IDC_FF_LIST:
        if (nCode == LBN_SELCHANGE) EditListItems(*this, hList, i, ListAction::select);
        // Every notification from these controls counts as handled, so none reach
        // CDialog::OnCommand.
        return true;
    case IDC_FF_DESCRIPTION:
        if (nCode == EN_CHANGE) EnableControls();
        // Leaving the description copies it into the filter and its list line at once, without
        // StoreCurrent's checks. LB_SETCURSEL keeps the current filter selected.
        if (nCode == EN_KILLFOCUS && i >= 0) {
            filters[static_cast<std::size_t>(i)].strDescription = DialogItemText(m_hWnd, IDC_FF_DESCRIPTION);
            SetListLine(hList, i, ItemText(i));
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        return true;
    case IDC_FF_NEW:
        OnNew();
        return true;
    case IDC_FF_DELETE:
        EditListItems(*this, hList, i, ListAction::erase);
        return true;
    case IDC_FF_UP:
    case IDC_FF_DOWN:
        EditListItems(*this, hList, i, nId == IDC_FF_UP ? ListAction::up : ListAction::down);
        return true;
    case IDC_HELP_BUTTON:
        m_host.ShowHelp(HELP_FILE_FILTERS);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}
