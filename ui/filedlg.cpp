// The program's file dialog.
#include "ui/filedlg.h"

#include "core/settingstext.h"
#include "framework/winapp.h"
#include "resources/resource.h"

#include <algorithm>
#include <commdlg.h>
#include <cstring>

int CQxFileDialog::s_nFilterIndex = 1;

namespace {
const std::size_t MULTISELECT_BUFFER = 64 * 1024; // a large selection must never look like Cancel
}

CQxFileDialog::CQxFileDialog(CWinHost& host, bool bOpen, const char* pszDefExt, const char* pszFileName,
                             DWORD dwFlags, HWND hOwner)
    : m_bOpen(bOpen), m_dwFlags(dwFlags), m_strDefExt(pszDefExt ? pszDefExt : ""),
      m_hOwner(hOwner ? hOwner : host.Frame().m_hWnd) {
    if (bOpen || (dwFlags & OFN_EX_VIEWHEX)) m_dwFlags |= OFN_EX_NOFORMAT;
    try {
        // The list as stored, read back through its parser so it holds what the filters dialog shows;
        // one with no whole pair gives way to the built-in list.
        const std::string builtIn = host.ResString(IDS_FILE_FILTERS);
        std::string filters = CFilterList::Parse(ReadFilterList(host.Settings(), builtIn)).Join();
        if (filters.empty()) filters = builtIn;
        int nFilters = 0;
        m_strFilter = FilterList(filters, nFilters);
        if (s_nFilterIndex > nFilters || s_nFilterIndex < 1) s_nFilterIndex = 1;
        m_strBuffer.assign((dwFlags & OFN_ALLOWMULTISELECT) ? MULTISELECT_BUFFER : MAX_PATH, '\0');
        if (pszFileName) std::string(pszFileName).copy(m_strBuffer.data(), m_strBuffer.size() - 1);
    } catch (const std::bad_alloc&) {
        m_strFilter.clear();
        host.MemoryAlert();
    }
}

void CQxFileDialog::SetFilters(const std::string& strBars) {
    int nFilters = 0;
    m_strFilter = FilterList(strBars, nFilters);
    m_bOwnFilters = true;
}

INT_PTR CQxFileDialog::DoModal() {
    std::string title = LoadResString(m_bOpen ? IDS_OPEN_TITLE : IDS_SAVE_AS_TITLE);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hOwner;
    ofn.hInstance = ::GetModuleHandleA(nullptr);
    ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
    ofn.nFilterIndex = m_bOwnFilters ? 1 : static_cast<DWORD>(s_nFilterIndex);
    ofn.lpstrFile = m_strBuffer.data();
    ofn.nMaxFile = static_cast<DWORD>(m_strBuffer.size());
    ofn.lpstrInitialDir = m_strInitialDir.empty() ? nullptr : m_strInitialDir.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
    // The read-only box is our own (in the template); the common dialog's stays hidden.
    ofn.Flags = (m_dwFlags & 0x0FFFFFFF) | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLESIZING |
                OFN_HIDEREADONLY;
    ofn.lpTemplateName = MAKEINTRESOURCEA((m_dwFlags & OFN_ALLOWMULTISELECT) ? IDD_FILE_OPEN : IDD_FILE_SAVE);
    ofn.lpfnHook = HookProc;
    ofn.lCustData = reinterpret_cast<LPARAM>(this);
    BOOL bOk = m_bOpen ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
    if (!bOk) return IDCANCEL;
    if (!m_bOwnFilters) s_nFilterIndex = static_cast<int>(ofn.nFilterIndex); // the filter chosen, for the next dialog
    // A multiple selection comes back as several names; a single one, even with blanks, stays whole.
    m_strFileText = (m_dwFlags & OFN_ALLOWMULTISELECT) ? MultiSelectionText(m_strBuffer.c_str()) : m_strBuffer.c_str();
    return IDOK;
}

void CQxFileDialog::OnInitDialog(HWND hDlg) {
    if (!(m_dwFlags & OFN_EX_VIEWHEX)) ::ShowWindow(::GetDlgItem(hDlg, IDC_VIEW_HEX), SW_HIDE);
    if (!(m_dwFlags & OFN_EX_NOFORMAT)) {
        ::CheckRadioButton(hDlg, IDC_FORMAT_DOS, IDC_FORMAT_MAC, IDC_FORMAT_DOS + m_nFileFormat);
    } else {
        for (int id : {IDC_FORMAT_GROUP, IDC_FORMAT_DOS, IDC_FORMAT_UNIX, IDC_FORMAT_MAC})
            ::ShowWindow(::GetDlgItem(hDlg, id), SW_HIDE);
    }
    if (m_nEncoding >= 0 && !m_bOpen) {
        ::CheckRadioButton(hDlg, IDC_ENCODING_ANSI, IDC_ENCODING_UTF8_BOM, IDC_ENCODING_ANSI + m_nEncoding);
    } else {
        for (int id : {IDC_ENCODING_GROUP, IDC_ENCODING_ANSI, IDC_ENCODING_UTF8, IDC_ENCODING_UTF8_BOM})
            ::ShowWindow(::GetDlgItem(hDlg, id), SW_HIDE);
    }
    if (m_dwFlags & OFN_HIDEREADONLY) ::ShowWindow(::GetDlgItem(hDlg, IDC_READ_ONLY), SW_HIDE);
    ::CheckDlgButton(hDlg, IDC_READ_ONLY, m_bReadOnly ? BST_CHECKED : BST_UNCHECKED);
    FitToShownControls(hDlg);
}

// The common dialog makes room for our template as tall as the template is when it has been initialised:
// hidden groups at the bottom would otherwise leave a blank strip under the dialog's own controls.
void CQxFileDialog::FitToShownControls(HWND hDlg) {
    RECT rcDlg{};
    ::GetWindowRect(hDlg, &rcDlg);
    LONG nBottom = rcDlg.top;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // The template is not shown yet, so IsWindowVisible would answer no for every control.
        if (!(::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rc{};
        ::GetWindowRect(h, &rc);
        nBottom = std::max(nBottom, rc.bottom);
    }
    RECT rcMargin{0, 0, 0, 2}; // dialog units below the lowest control
    ::MapDialogRect(hDlg, &rcMargin);
    LONG nHeight = nBottom - rcDlg.top + rcMargin.bottom;
    if (nHeight < rcDlg.bottom - rcDlg.top)
        ::SetWindowPos(hDlg, nullptr, 0, 0, rcDlg.right - rcDlg.left, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQxFileDialog::OnCommand(HWND hDlg, UINT nId) {
    // Viewing in hex always implies read-only.
    if (nId == IDC_READ_ONLY) {
        m_bReadOnly = ::IsDlgButtonChecked(hDlg, IDC_READ_ONLY) == BST_CHECKED;
        if (!m_bReadOnly) {
            ::CheckDlgButton(hDlg, IDC_VIEW_HEX, BST_UNCHECKED);
            m_bHex = false;
        }
    } else if (nId == IDC_VIEW_HEX) {
        m_bHex = ::IsDlgButtonChecked(hDlg, IDC_VIEW_HEX) == BST_CHECKED;
        if (m_bHex) {
            ::CheckDlgButton(hDlg, IDC_READ_ONLY, BST_CHECKED);
            m_bReadOnly = true;
        }
    }
}

void CQxFileDialog::OnFileOK(HWND hDlg) {
    if (m_bOpen) return;
    m_nFileFormat = 4;
    for (int i = 0; i < 3; ++i)
        if (::IsDlgButtonChecked(hDlg, IDC_FORMAT_DOS + i) == BST_CHECKED) {
            m_nFileFormat = i;
            break;
        }
    if (m_nEncoding >= 0)
        for (int i = 0; i < 3; ++i)
            if (::IsDlgButtonChecked(hDlg, IDC_ENCODING_ANSI + i) == BST_CHECKED) m_nEncoding = i;
}

UINT_PTR CALLBACK CQxFileDialog::HookProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pThis = reinterpret_cast<CQxFileDialog*>(::GetWindowLongPtrA(hDlg, DWLP_USER));
    switch (nMsg) {
    case WM_INITDIALOG:
        pThis = reinterpret_cast<CQxFileDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
        ::SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pThis));
        pThis->OnInitDialog(hDlg);
        return TRUE;
    case WM_COMMAND:
        if (pThis && HIWORD(wParam) == BN_CLICKED) pThis->OnCommand(hDlg, LOWORD(wParam));
        break;
    case WM_NOTIFY: {
        auto* pNotify = reinterpret_cast<OFNOTIFYA*>(lParam);
        if (pThis && pNotify->hdr.code == CDN_FILEOK) pThis->OnFileOK(hDlg);
        break;
    }
    }
    return 0;
}
