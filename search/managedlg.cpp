// Manage Files: the dialogs, and copying, renaming, deleting and touching on the real file system.
#include "search/managedlg.h"
#include "core/messages.h"
#include "framework/handles.h"
#include "resources/resource.h"
#include "search/fileset.h"
#include "ui/filedlg.h"

#include <algorithm>
#include <vector>

namespace {

// The confirmations' list of files without trailing blanks; a list of blanks only is emptied, with
// a beep and the focus left on it, and false.
bool ReadFileList(HWND hDlg, std::string& strList) {
    // Trims only trailing blanks; leading ones stay. When the text is empty or all blanks,
    // find_last_not_of answers npos, and npos + 1 wraps to 0, so the erase empties it. For
    // example, "a.txt  " gives 4, and erase(5) leaves "a.txt".
    strList = DialogItemText(hDlg, IDC_MANAGE_FILES);
    strList.erase(strList.find_last_not_of(' ') + 1);
    if (!strList.empty()) return true;
    ::SetDlgItemTextA(hDlg, IDC_MANAGE_FILES, "");
    ::MessageBeep(MB_ICONHAND);
    ::SetFocus(::GetDlgItem(hDlg, IDC_MANAGE_FILES));
    // The caller returns without ending its dialog, so the confirmation stays open on the emptied
    // list.
    return false;
}

// The confirmation of Delete and Touch: the list, editable.
class CDeleteTouchDialog : public CDialog {
public:
    // m_strList carries the list in for display and, after IDOK, carries the trimmed, possibly
    // edited text back out to RunAction.
    CDeleteTouchDialog(HWND hParent, CWinHost& host, std::string strCaption, std::string strList)
        : CDialog(IDD_DELETE_TOUCH, hParent), m_strList(std::move(strList)), m_host(host),
          m_strCaption(std::move(strCaption)) {}
    std::string m_strList;

protected:
    BOOL OnInitDialog() override {
        ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_DIR, m_host.CurrentDirectory().c_str());
        ::SetWindowTextA(m_hWnd, m_strCaption.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_LABEL, m_strCaption.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_FILES, m_strList.c_str());
        return TRUE;
    }
    // OK is enabled while the list has any text, blanks included; OnOK then refuses a list of
    // blanks through ReadFileList.
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override {
        if (nId == IDC_MANAGE_FILES && nCode == EN_CHANGE) {
            ::EnableWindow(GetItem(IDOK), GetItemTextLength(IDC_MANAGE_FILES) != 0);
            return true;
        }
        return CDialog::OnCommand(nId, nCode, hCtl);
    }
    // On a refused list the dialog stays open and m_strList keeps what it was given.
    void OnOK() override {
        std::string text;
        if (!ReadFileList(m_hWnd, text)) return;
        m_strList = text;
        EndDialog(IDOK);
    }

private:
    CWinHost& m_host;
    std::string m_strCaption;
};

// The confirmation of Copy and Rename: the list and where it goes.
class CCopyRenameDialog : public CDialog {
public:
    // m_strDir is the current directory when the dialog is made, shown to the user and restored
    // after Browse.
    CCopyRenameDialog(HWND hParent, CWinHost& host, std::string strCaption, std::string strList)
        : CDialog(IDD_COPY_RENAME, hParent), m_strList(std::move(strList)), m_host(host),
          m_strCaption(std::move(strCaption)), m_strDir(host.CurrentDirectory()) {}
    // Read by RunAction only after DoModal answers IDOK; m_strTo stays empty until then.
    std::string m_strList, m_strTo;

protected:
    BOOL OnInitDialog() override {
        ::SetWindowTextA(m_hWnd, m_strCaption.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_DIR, m_strDir.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_FILES, m_strList.c_str());
        ::SendMessageA(GetItem(IDC_MANAGE_TO), EM_LIMITTEXT, MANAGE_MAX_PATH + 1, 0);
        ::EnableWindow(GetItem(IDOK), FALSE);
        ::SetFocus(GetItem(IDC_MANAGE_TO));
        // FALSE because the focus was set here on the destination; OK starts disabled because the
        // destination is still empty.
        return FALSE;
    }
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override {
        // OK needs both the list and the destination to hold text.
        if ((nId == IDC_MANAGE_FILES || nId == IDC_MANAGE_TO) && nCode == EN_CHANGE) {
            ::EnableWindow(GetItem(IDOK),
                           GetItemTextLength(IDC_MANAGE_FILES) != 0 && GetItemTextLength(IDC_MANAGE_TO) != 0);
            return true;
        }
        if (nId == IDC_COPYRENAME_BROWSE) {
            CQxFileDialog dlg(m_host, false, "", nullptr,
                              OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EX_NOFORMAT, m_hWnd);
            if (dlg.DoModal() == IDOK) ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_TO, dlg.GetFileText().c_str());
            ::SetFocus(GetItem(IDC_MANAGE_TO));
            // Whatever directory the file dialog left current, the one shown when the dialog was
            // made becomes current again, whether or not a name was chosen.
            m_host.Files().ChangeDirectory(m_strDir);
            return true;
        }
        return CDialog::OnCommand(nId, nCode, hCtl);
    }
    void OnOK() override {
        std::string to = DialogItemText(m_hWnd, IDC_MANAGE_TO);
        // A destination containing a space is reported as a bad path and the dialog stays open;
        // the list is checked only after the destination passes.
        if (to.find(' ') != std::string::npos) {
            m_host.ReportFileError(to, CFileException::badPath, MB_ICONHAND);
            ::SetFocus(GetItem(IDC_MANAGE_TO));
            return;
        }
        std::string text;
        if (!ReadFileList(m_hWnd, text)) return;
        m_strTo = to;
        m_strList = text;
        EndDialog(IDOK);
    }

private:
    CWinHost& m_host;
    std::string m_strCaption;
    std::string m_strDir; // the current directory when the dialog was made
};

} // namespace

// ---- the Manage Files dialog ----

CManageFilesDialog::CManageFilesDialog(CWinHost& host)
    : CDialog(IDD_MANAGE_FILES, host.Frame().m_hWnd), m_host(host), m_ops(host.Files()) {}

// Allocated on the heap: when creation fails it is deleted here, otherwise PostNcDestroy deletes
// it once the window is destroyed, so callers never delete it.
CManageFilesDialog* CManageFilesDialog::Open(CWinHost& host) {
    auto* pNew = new CManageFilesDialog(host);
    if (!pNew->CreateModeless()) {
        delete pNew;
        return nullptr;
    }
    ::ShowWindow(pNew->m_hWnd, SW_SHOW);
    return pNew;
}

BOOL CManageFilesDialog::OnInitDialog() {
    HWND hFrame = m_host.Frame().m_hWnd;
    // Placed only when owned by the frame; SWP_NOSIZE keeps the dialog's own size.
    if (m_hParent == hFrame) {
        // Over the top-left corner of the document area, below the tool bar.
        RECT rc{};
        ::GetWindowRect(m_host.Frame().m_hWndMDIClient, &rc);
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Works on the range of IDs from IDC_MANAGE_COPY to IDC_MANAGE_TOUCH, so the four action
    // buttons must be numbered consecutively with no other control between them; OnCommand relies
    // on the same range.
    for (UINT id = IDC_MANAGE_COPY; id <= IDC_MANAGE_TOUCH; ++id) ::EnableWindow(GetItem(static_cast<int>(id)), FALSE);
    ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_DIR, m_host.CurrentDirectory().c_str());
    return TRUE;
}

LRESULT CManageFilesDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The current directory can change while this modeless dialog is inactive, so the shown
    // directory is refreshed each time it becomes active.
    if (nMsg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
        ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_DIR, m_host.CurrentDirectory().c_str());
    if (nMsg == WM_DESTROY) m_link.Closed();
    return CDialog::WindowProc(nMsg, wParam, lParam);
}

bool CManageFilesDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_MANAGE_FILES:
        // Each edit of the list enables the four actions when it holds text and disables them when
        // it is empty.
        if (nCode == EN_CHANGE) {
            bool bAny = GetItemTextLength(IDC_MANAGE_FILES) != 0;
            for (UINT id = IDC_MANAGE_COPY; id <= IDC_MANAGE_TOUCH; ++id)
                ::EnableWindow(GetItem(static_cast<int>(id)), bAny);
        }
        return true;
    case IDC_MANAGE_COPY:
    case IDC_MANAGE_DELETE:
    case IDC_MANAGE_RENAME:
    case IDC_MANAGE_TOUCH:
        RunAction(nId);
        ::SetFocus(GetItem(IDC_MANAGE_FILES));
        return true;
    case IDC_MANAGE_BROWSE: Browse(); return true;
    default: return CDialog::OnCommand(nId, nCode, hCtl);
    }
}

// A bad_alloc from the file dialog becomes a memory alert rather than leaving the message handler.
void CManageFilesDialog::Browse() {
    try {
        CQxFileDialog dlg(m_host, true, "", nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                          m_hWnd);
        if (dlg.DoModal() == IDOK) ::SetDlgItemTextA(m_hWnd, IDC_MANAGE_FILES, dlg.GetFileText().c_str());
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
    ::SetFocus(GetItem(IDC_MANAGE_FILES));
}

void CManageFilesDialog::RunAction(UINT nButton) {
    static const struct {
        UINT nButton, nCaption;
        EManageOp op;
    } actions[] = {
        {IDC_MANAGE_COPY, IDS_MANAGE_COPY, EManageOp::copy},
        {IDC_MANAGE_DELETE, IDS_MANAGE_DELETE, EManageOp::remove},
        {IDC_MANAGE_RENAME, IDS_MANAGE_RENAME, EManageOp::rename},
        {IDC_MANAGE_TOUCH, IDS_MANAGE_TOUCH, EManageOp::touch},
    };
    // The result is used unchecked; OnCommand calls this only with the four buttons in the table,
    // so the lookup always finds one.
    auto it = std::find_if(std::begin(actions), std::end(actions), [&](auto& a) { return a.nButton == nButton; });
    std::string caption = m_host.ResString(it->nCaption);
    std::vector<std::string> names;
    // An answer of 0 from BuildFileList ends the action before any confirmation is shown.
    if (BuildFileList(m_host, DialogItemText(m_hWnd, IDC_MANAGE_FILES), names) == 0) return;
    // The list stays editable, so it goes to the confirmation as text and comes back as names.
    const std::string list = FileListText(names);
    if (it->op == EManageOp::remove || it->op == EManageOp::touch) {
        if (it->op == EManageOp::remove) ::MessageBeep(MB_ICONEXCLAMATION);
        CDeleteTouchDialog dlg(m_hWnd, m_host, caption, list);
        // The confirmed text is split into names again, since the user may have edited it; the
        // operation runs only when that succeeds.
        if (dlg.DoModal() == IDOK && SplitFileList(m_host, dlg.m_strList, names))
            RunFileOperation(m_host, m_ops, it->op, names);
        return;
    }
    CCopyRenameDialog dlg(m_hWnd, m_host, caption, list);
    if (dlg.DoModal() != IDOK || !SplitFileList(m_host, dlg.m_strList, names)) return;
    // Copy and Rename run only when CheckMultipleDestination accepts the destination for these
    // names.
    if (CheckMultipleDestination(m_host, m_ops, names, dlg.m_strTo))
        RunFileOperation(m_host, m_ops, it->op, names, dlg.m_strTo);
}

// A modeless dialog is destroyed rather than ended; PostNcDestroy then frees the object.
void CManageFilesDialog::OnCancel() { DestroyWindow(); }
