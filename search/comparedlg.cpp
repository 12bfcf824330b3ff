// The Compare Files dialog and the comparisons it starts.
#include "search/comparedlg.h"
#include "resources/resource.h"
#include "search/compare.h"
#include "search/comparelog.h"
#include "search/logoutput.h"
#include "search/qxlog.h"
#include "text/textfile.h"
#include "ui/dlghelp.h"
#include "ui/filedlg.h"

namespace {

// The most characters either name field accepts; both fields get this limit when the dialog opens.
constexpr int NAME_LIMIT = 260;

// The option check boxes, with the words a log's title uses for them.
struct {
    int m_nId;
    // The flag of CCompareOptions that the box stands for, reached through .* so that one loop
    // each sets the boxes up, reads them back on OK and names them in a log's title.
    bool CCompareOptions::*m_pOption;
    UINT m_nName;
} const OPTION_BOXES[] = {
    {IDC_COMPARE_IGNORE_SPACE, &CCompareOptions::m_bIgnoreSpace, IDS_COMPARE_IGNORE_SPACE},
    {IDC_COMPARE_IGNORE_BLANK, &CCompareOptions::m_bIgnoreBlank, IDS_COMPARE_IGNORE_BLANK},
    {IDC_COMPARE_IGNORE_CASE, &CCompareOptions::m_bIgnoreCase, IDS_COMPARE_IGNORE_CASE},
};

// A log's title, naming the options that were on: a listing without the lines they hid must not
// pass for a full one.
std::string TitleWithOptions(CWinHost& host, const std::string& strTitle, const CCompareOptions& options) {
    // The names of the options that are on, joined by ", " in table order: with spaces and case
    // ignored this gives the space name, a comma, then the case name. With no option on, the title
    // is returned unchanged.
    std::string names;
    for (const auto& box : OPTION_BOXES)
        if (options.*box.m_pOption) names += (names.empty() ? "" : ", ") + host.ResString(box.m_nName);
    return names.empty() ? strTitle : host.Format(IDS_COMPARE_IGNORING, strTitle.c_str(), names.c_str());
}

// Compares two sources into a new log titled strTitle, with the progress box; every failure is
// reported here. With bSaved the second source is the text of the window of the first file.
void RunCompare(CWinHost& host, const std::string& strTitle, const std::string& strFirst, CByteSource& first,
                const std::string& strSecond, CByteSource& second, const CCompareOptions& options, bool bSaved) {
    CMdiFrame& frame = host.Frame();
    CProgressBox box(frame.m_hWnd, true);
    // If the progress box cannot open, nothing is compared and no log is made.
    if (!box.Open(IDS_COMPARE_PROGRESS)) return;
    CCompareResult result;
    CCompareLog* pLog = nullptr;
    HWND hLog = nullptr;
    try {
        {
            // This wait lasts only while the log window is made; the comparison gets a wait of its
            // own below.
            CHostWait wait(host, true);
            pLog = CCompareLog::Create(host, TitleWithOptions(host, strTitle, options), strFirst, strSecond, bSaved);
        }
        if (!pLog) throw std::bad_alloc(); // no window could be made: out of resources
        // The handle is kept so that the check after the comparison can tell whether this log
        // still exists; pLog alone cannot show that once the user has closed it.
        hLog = pLog->m_hWnd;
        CHostWait wait(host);
        // The listing goes into the log through this output, and the progress box sees each step
        // so the user can cancel.
        CLogOutput out(host, *pLog, box);
        CFileCompare compare(out, host.ResString(IDS_COMPARE_NO_NEWLINE), options);
        result = compare.Compare(strFirst, first, strSecond, second);
        // A log that took no more lines only because it was closed gets no memory alert.
        if (!out.LogAlive()) result.m_bLogFull = false; // the user closed it: nothing to say
    } catch (const CFileException& e) {
        // The progress box is closed before the file error is reported.
        box.Close();
        ::MessageBeep(MB_ICONEXCLAMATION);
        host.ReportFileError(e.m_strFileName, e.m_cause);
    } catch (const std::bad_alloc&) {
        // A memory failure, or a log window that could not be made, ends in the memory alert
        // below, as a full log does.
        result.m_bLogFull = true;
    }
    // A cancel is reported instead of any memory alert.
    if (result.m_bCancelled) {
        ::MessageBeep(MB_ICONHAND);
        host.StatusMessage(IDS_OP_CANCELLED, 5);
    } else if (result.m_bLogFull) {
        host.MemoryAlert();
    }
    // The user may have closed the log while the box let messages through.
    if (pLog && CWindow::FromHandle(hLog) == pLog) {
        pLog->Finish();
        pLog->m_edit.SetSel(0, 0); // Next Difference starts at the first block
    }
}

// Opens a file for the comparison; null, with the file error report, when it cannot be read.
std::unique_ptr<CByteSource> OpenSource(CWinHost& host, const std::string& strPath) {
    try {
        // A file that cannot be read, or a lack of memory, is reported here, and the caller gets
        // null and stops.
        return host.Files().OpenRead(strPath);
    } catch (const CFileException& e) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        host.ReportFileError(strPath, e.m_cause);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
    }
    return nullptr;
}

} // namespace

CCompareDialog::CCompareDialog(CWinHost& host) : CDialog(IDD_COMPARE, host.Frame().m_hWnd), m_host(host) {}

BOOL CCompareDialog::OnInitDialog() {
    ::SetDlgItemTextA(m_hWnd, IDC_COMPARE_DIR, m_host.CurrentDirectory().c_str());
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    for (int nId : {IDC_COMPARE_FIRST, IDC_COMPARE_SECOND})
        ::SendMessageA(GetItem(nId), EM_LIMITTEXT, NAME_LIMIT, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_COMPARE_FIRST, m_strFirst.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_COMPARE_SECOND, m_strSecond.c_str());
    for (const auto& box : OPTION_BOXES)
        ::CheckDlgButton(m_hWnd, box.m_nId, m_options.*box.m_pOption ? BST_CHECKED : BST_UNCHECKED);
    // OK starts disabled unless both fields already hold text.
    EnableOK();
    // TRUE lets the dialog give the first control the focus.
    return TRUE;
}

void CCompareDialog::EnableOK() {
    ::EnableWindow(GetItem(IDOK),
                   GetItemTextLength(IDC_COMPARE_FIRST) > 0 && GetItemTextLength(IDC_COMPARE_SECOND) > 0);
}

int CCompareDialog::Say(UINT nType, const std::string& strText) {
    return ::MessageBoxA(m_hWnd, strText.c_str(), m_host.ResString(IDS_APP_TITLE).c_str(), nType);
}

bool CCompareDialog::CheckName(int nId, std::string& strPath) {
    const std::string name = DialogItemText(m_hWnd, nId);
    bool bPlain = false;
    // A name is rejected if it holds wildcards, if FullPath cannot resolve it, or if Probe finds
    // something other than a file at that path.
    if (name.find_first_of("*?") == std::string::npos && m_host.FullPath(name, strPath) &&
        m_host.Files().Probe(strPath, &bPlain) == CFileSystem::PathKind::file)
        return true;
    Say(MB_OK | MB_ICONEXCLAMATION, m_host.Format(IDS_CANNOT_OPEN, name.c_str()));
    ::SetFocus(GetItem(nId));
    return false;
}

void CCompareDialog::OnOK() {
    // Enter may still reach OnOK while a field is empty; the press is then ignored, just as the
    // disabled OK button would be.
    if (GetItemTextLength(IDC_COMPARE_FIRST) == 0 || GetItemTextLength(IDC_COMPARE_SECOND) == 0) return;
    std::string first, second;
    if (!CheckName(IDC_COMPARE_FIRST, first)) return;
    ::SetDlgItemTextA(m_hWnd, IDC_COMPARE_FIRST, first.c_str());
    if (!CheckName(IDC_COMPARE_SECOND, second)) return;
    // Both names are full paths at this point, so a file named twice in the same way is refused.
    if (second == first) {
        Say(MB_OK | MB_ICONEXCLAMATION, m_host.ResString(IDS_COMPARE_SELF));
        ::SetFocus(GetItem(IDC_COMPARE_SECOND));
        return;
    }
    // The members change only after both names pass, so a rejected OK or a Cancel leaves them as
    // they were.
    m_strFirst = first;
    m_strSecond = second;
    for (const auto& box : OPTION_BOXES)
        m_options.*box.m_pOption = ::IsDlgButtonChecked(m_hWnd, box.m_nId) == BST_CHECKED;
    EndDialog(IDOK);
}

bool CCompareDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_COMPARE_FIRST:
    case IDC_COMPARE_SECOND:
        // Browse fills whichever name field last had the focus.
        if (nCode == EN_SETFOCUS) m_nFocus = static_cast<int>(nId);
        if (nCode == EN_CHANGE) EnableOK();
        return true;
    case IDC_COMPARE_BROWSE:
        Browse();
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

void CCompareDialog::Browse() {
    CQxFileDialog dlg(m_host, true, "", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, m_hWnd);
    // The focus returns to that field even when the file dialog is cancelled.
    if (dlg.DoModal() == IDOK) ::SetDlgItemTextA(m_hWnd, m_nFocus, dlg.GetFileText().c_str());
    ::SetFocus(GetItem(m_nFocus));
}

void CompareFiles(CWinHost& host) {
    // Every open document is offered for saving first; if any SaveModified call returns false, the
    // command stops.
    for (CDocument* pDoc : host.Documents().Documents())
        if (!static_cast<CQxChild*>(pDoc)->SaveModified(IDS_SAVE_BEFORE_CONTINUING)) return;
    CCompareDialog dlg(host);
    // The dialog opens with the options of the last Compare Files, and they are stored back only
    // after OK.
    dlg.m_options = CompareOptions();
    if (dlg.DoModal() != IDOK) return;
    CompareOptions() = dlg.m_options;
    // Both files are opened before any log is made; OpenSource has already reported any failure.
    std::unique_ptr<CByteSource> first = OpenSource(host, dlg.m_strFirst);
    if (!first) return;
    std::unique_ptr<CByteSource> second = OpenSource(host, dlg.m_strSecond);
    if (!second) return;
    RunCompare(host, host.Format(IDS_COMPARE_TITLE, dlg.m_strFirst.c_str(), dlg.m_strSecond.c_str()),
               dlg.m_strFirst, *first, dlg.m_strSecond, *second, dlg.m_options, false);
}

CCompareOptions& CompareOptions() {
    // One set of options for the whole run; all three start off.
    static CCompareOptions options;
    return options;
}

bool CanCompareWithSaved(const CQxChild* pChild) {
    // Only a file edit window that has a file on disk, that is, a file window that is not
    // untitled, qualifies.
    return dynamic_cast<const CQxFileEdit*>(pChild) && (pChild->m_nFlags & CHILD_FILE_WINDOW) &&
           !(pChild->m_nFlags & CHILD_UNTITLED);
}

void CompareWithSaved(CWinHost& host, CQxFileEdit& wnd) {
    if (!CanCompareWithSaved(&wnd)) return;
    const std::string path = wnd.GetTitle();
    std::unique_ptr<CByteSource> saved;
    try {
        // CTextLineReader ends lines only at LF, so a file whose lines end in a lone CR is read
        // whole (up to EDIT_LIMIT) and converted the way the editor converts it. Without this, its
        // line numbers would not match the window's.
        if (wnd.m_nLineEnds == LINEEND_MAC) {
            // Lines that end in a CR alone: read as the editor reads them.
            std::string data;
            host.Files().ReadFile(path, EDIT_LIMIT, data);
            saved = std::make_unique<CMemorySource>(ToControlText(data, LINEEND_MAC));
        } else {
            saved = host.Files().OpenRead(path);
        }
    } catch (const CFileException& e) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        host.ReportFileError(path, e.m_cause);
        return;
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        return;
    }
    // The window's current text is the second source; both sides carry the same path, which lets
    // the log open that one window.
    CMemorySource current(wnd.m_edit.GetText());
    RunCompare(host, host.Format(IDS_COMPARE_SAVED_TITLE, path.c_str()), path, *saved, path, current,
               CompareOptions(), true);
}
