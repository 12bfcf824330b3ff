// The Extract Strings dialog and the scan it starts.
#include "search/extractdlg.h"
#include "resources/resource.h"
#include "search/fileset.h"
#include "search/logoutput.h"
#include "search/qxlog.h"
#include "search/strings.h"
#include "text/findtext.h"
#include "ui/dlghelp.h"
#include "ui/filedlg.h"

CExtractDialog::CExtractDialog(CWinHost& host)
    : CDialog(IDD_EXTRACT, host.Frame().m_hWnd), m_strPattern(STRINGS_DEFAULT_PATTERN), m_host(host) {}

BOOL CExtractDialog::OnInitDialog() {
    ::SetDlgItemTextA(m_hWnd, IDC_EXTRACT_DIR, m_host.CurrentDirectory().c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_EXTRACT_FILES, m_strFiles.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_EXTRACT_PATTERN, m_strPattern.c_str());
    ::EnableWindow(GetItem(IDOK), FALSE); // until one of the texts changes
    // The pattern field takes the focus after a rejected pattern, or when the files are already
    // named.
    const bool bPattern = m_bPatternFocus || !m_strFiles.empty();
    ::SetFocus(GetItem(bPattern ? IDC_EXTRACT_PATTERN : IDC_EXTRACT_FILES));
    // After a rejected pattern its whole text is selected, so that typing replaces it.
    if (m_bPatternFocus) ::SendMessageA(GetItem(IDC_EXTRACT_PATTERN), EM_SETSEL, 0, -1);
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    // FALSE keeps the dialog from moving the focus away from the field set above.
    return FALSE; // the focus is set
}

void CExtractDialog::EnableOK() {
    ::EnableWindow(GetItem(IDOK),
                   GetItemTextLength(IDC_EXTRACT_FILES) > 0 && GetItemTextLength(IDC_EXTRACT_PATTERN) > 0);
}

void CExtractDialog::OnOK() {
    if (GetItemTextLength(IDC_EXTRACT_FILES) == 0 || GetItemTextLength(IDC_EXTRACT_PATTERN) == 0) return;
    m_strFiles = DialogItemText(m_hWnd, IDC_EXTRACT_FILES);
    m_strPattern = DialogItemText(m_hWnd, IDC_EXTRACT_PATTERN);
    EndDialog(IDOK);
}

bool CExtractDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_EXTRACT_FILES:
    case IDC_EXTRACT_PATTERN:
        if (nCode == EN_CHANGE) EnableOK();
        return true;
    case IDC_EXTRACT_BROWSE:
        Browse();
        return true;
    case IDC_HELP_BUTTON:
        m_host.ShowHelp(4);
        ::SetFocus(GetItem(IDC_EXTRACT_FILES));
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

void CExtractDialog::Browse() {
    // Several files may be picked; the picked names replace the text of the files field.
    CQxFileDialog dlg(m_host, true, "", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      m_hWnd);
    dlg.SetFilters(m_host.ResString(IDS_BINARY_FILTERS));
    if (dlg.DoModal() == IDOK) ::SetDlgItemTextA(m_hWnd, IDC_EXTRACT_FILES, dlg.GetFileText().c_str());
    ::SetFocus(GetItem(IDC_EXTRACT_FILES));
}

void ExtractStrings(CWinHost& host) {
    CMdiFrame& frame = host.Frame();
    PatternBuffer buffer(40);
    CExtractDialog dlg(host);
    // The same dialog object is shown again after a rejected pattern, so it keeps what was typed.
    for (;;) {
        if (dlg.DoModal() != IDOK) return;
        // nCode starts as a memory error, so a bad_alloc thrown while compiling ends in the memory
        // alert.
        int nCode = REGEX_ERR_MEMORY;
        try {
            buffer.m_bFoldCase = false;
            nCode = CompilePattern(dlg.m_strPattern.data(), static_cast<int32_t>(dlg.m_strPattern.size()),
                                   buffer);
        } catch (const std::bad_alloc&) {
        }
        if (nCode == REGEX_OK) break;
        if (nCode == REGEX_ERR_MEMORY) {
            host.MemoryAlert();
            return;
        }
        host.ShowMessage(MB_OK | MB_ICONEXCLAMATION, host.ResString(PatternErrorId(nCode)));
        dlg.m_bPatternFocus = true;
    }

    CProgressBox box(frame.m_hWnd, true);
    CQxLog* pLog = nullptr;
    HWND hLog = nullptr;
    bool bCancelled = false, bMemory = false;
    std::string current; // the file being scanned
    try {
        {
            CHostWait wait(host, true);
            pLog = CQxLog::Create(host, host.Format(IDS_EXTRACT_TITLE, dlg.m_strPattern.c_str()), true);
        }
        if (!pLog) throw std::bad_alloc(); // no window could be made: out of resources
        hLog = pLog->m_hWnd;
        CHostWait wait(host);
        // A progress box that cannot open is treated as a lack of memory.
        if (!box.Open(IDS_EXTRACT_PROGRESS, dlg.m_strPattern.c_str())) throw std::bad_alloc();
        CFileDir files(host.Files());
        // The names in the files field are expanded into the list of files to scan.
        files.Expand(dlg.m_strFiles);
        CLogOutput out(host, *pLog, box);
        CStringScanner scanner(buffer, dlg.m_strPattern, out, host.ResString(IDS_EXTRACT_GAVE_UP));
        // The directory is copied before the loop, because the log object may be gone when it is
        // next needed.
        const std::string logDir = pLog->m_strDirectory; // the log may be closed while the box pumps
        for (const std::string& name : files.GetNames()) {
            // A word that matched nothing stays as written; it is reported by its full name.
            std::string path;
            host.FullPath(name, path);
            current = path;
            out.BeginFile(path);
            std::unique_ptr<CByteSource> source;
            try {
                source = host.Files().OpenRead(path);
            } catch (const CFileException& e) {
                // A file that cannot be opened is reported with its real cause, and the scan goes
                // on with the next file.
                host.ReportFileError(path, e.m_cause); // the real reason; the next file follows
                continue;
            }
            if (!scanner.ScanFile(GrepResultName(path, logDir), *source)) {
                // When the log is still there, a failed scan means the log is full and calls for
                // the memory alert; when the user has closed the log, the scan just stops.
                bMemory = out.LogAlive(); // the log holds no more, or the user closed it
                break;
            }
        }
    } catch (const CYieldException&) {
        // CYieldException is how a cancel in the progress box ends the scan.
        bCancelled = true;
    } catch (const CFileException& e) {
        // A read error ends the whole scan.
        box.Close();
        host.ReportFileError(current, e.m_cause);
    } catch (const std::bad_alloc&) {
        bMemory = true;
    }
    // The box is closed on every path, including after a read error has already closed it.
    box.Close();
    // The handle test guards against a log that the user closed while the box let messages
    // through.
    if (pLog && CWindow::FromHandle(hLog) == pLog) pLog->Finish();
    if (bCancelled) {
        host.Alert(0);
        host.StatusMessage(IDS_OP_CANCELLED, 5);
    } else {
        // Without a cancel, the status line is cleared.
        host.StatusMessage(0, 0);
    }
    if (bMemory) host.MemoryAlert();
}
