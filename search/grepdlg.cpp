// The Global Search dialog and the search it asks the frame to run.
#include "search/grepdlg.h"
#include "text/syntax.h"
#include "core/messages.h"
#include "resources/resource.h"
#include "search/grep.h"
#include "search/logoutput.h"
#include "search/qxlog.h"
#include "text/findtext.h"
#include "ui/dlghelp.h"
#include "ui/filedlg.h"
#include "ui/qxchild.h"

#include <memory>

// Starts in the current directory, with the four check boxes taken from the program's search
// state, which OnOK writes back; the In Files text is not kept here but refilled by Fill.
CGrepDialog::CGrepDialog(CWinHost& host) : CDialog(IDD_GREP, host.Frame().m_hWnd), m_host(host) {
    m_strDirectory = host.Files().CurrentDirectory();
    const CSearchState& state = host.SearchState();
    m_bMatchCase = state.m_bGrepMatchCase;
    m_bWholeWord = state.m_bGrepWholeWord;
    m_bListLines = state.m_bGrepListLines;
    m_bSubdirectories = state.m_bGrepSubdirectories;
}

// Makes and shows a modeless dialog, or returns null with the object already freed when its window
// could not be made.
CGrepDialog* CGrepDialog::Open(CWinHost& host) {
    auto* pNew = new CGrepDialog(host);
    // A dialog that failed before it was made never reached its window, so it is still ours to free.
    if (!pNew->CreateModeless()) {
        delete pNew;
        return nullptr;
    }
    ::ShowWindow(pNew->m_hWnd, SW_SHOW);
    return pNew;
}

void CGrepDialog::BringToFront() {
    TakeSelection();
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::SetActiveWindow(m_hWnd);
}

// The frame's handling of UM_GREPSTEP: OnOK sends the dialog's own pointer as lParam, and Search
// runs only when that pointer is pDialog and IsPrivateSend accepts the message, so another message
// with the same number runs no search.
void CGrepDialog::Step(CGrepDialog* pDialog, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pSender = reinterpret_cast<CGrepDialog*>(lParam);
    if (pSender && pSender == pDialog && IsPrivateSend(nMsg, wParam, lParam)) pSender->Search();
}

// Fill comes first so that a selection taken afterwards replaces the search text it would
// otherwise leave.
BOOL CGrepDialog::OnInitDialog() {
    Fill();
    TakeSelection();
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    ::SetFocus(GetItem(IDC_GREP_TEXT));
    return FALSE; // the focus is set
}

// With no active child, or a selection that gives no find text, the search field keeps what it
// holds; otherwise it is replaced and selected whole, so typing overwrites it.
void CGrepDialog::TakeSelection() {
    CQxChild* pChild = ChildFromHandle(m_host.Frame().GetActiveChildHandle());
    CSearchState picked; // the program's find text stays as it is
    if (!pChild || !pChild->SelectionToFindText(picked)) return;
    ::SetDlgItemTextA(m_hWnd, IDC_GREP_TEXT, picked.m_strFind.c_str());
    ::SendDlgItemMessageA(m_hWnd, IDC_GREP_TEXT, EM_SETSEL, 0, -1);
    EnableOK();
}

// Also the Defaults button's action: In Files comes from the environment setting, while the
// directory and checks come from the members, which hold what the last OK took rather than what is
// typed now. The search text is left alone.
void CGrepDialog::Fill() {
    ::SetDlgItemTextA(m_hWnd, IDC_GREP_FILES, m_host.Settings().GetEnvSetting(IDS_ENV_GREP_FILES).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_GREP_DIR, m_strDirectory.c_str());
    ::CheckDlgButton(m_hWnd, IDC_GREP_MATCH_CASE, m_bMatchCase ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_GREP_WHOLE_WORD, m_bWholeWord ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_GREP_LIST_LINES, m_bListLines ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_GREP_SUBDIRS, m_bSubdirectories ? BST_CHECKED : BST_UNCHECKED);
    EnableOK();
}

// Only the search text and In Files must be filled; an empty directory is accepted, and the file
// set then starts from the current directory.
void CGrepDialog::EnableOK() {
    ::EnableWindow(GetItem(IDOK),
                   GetItemTextLength(IDC_GREP_TEXT) > 0 && GetItemTextLength(IDC_GREP_FILES) > 0);
}

void CGrepDialog::OnOK() {
    // The test EnableOK makes, repeated, so that OnOK does nothing with an empty text however it
    // is reached.
    if (GetItemTextLength(IDC_GREP_TEXT) == 0 || GetItemTextLength(IDC_GREP_FILES) == 0) return;
    m_strText = DialogItemText(m_hWnd, IDC_GREP_TEXT);
    m_strFiles = DialogItemText(m_hWnd, IDC_GREP_FILES);
    // An emptied directory field keeps the previous directory rather than clearing it: clearing it
    // and pressing OK searches the last directory again.
    if (std::string dir = DialogItemText(m_hWnd, IDC_GREP_DIR); !dir.empty()) m_strDirectory = dir;
    m_bMatchCase = ::IsDlgButtonChecked(m_hWnd, IDC_GREP_MATCH_CASE) == BST_CHECKED;
    m_bWholeWord = ::IsDlgButtonChecked(m_hWnd, IDC_GREP_WHOLE_WORD) == BST_CHECKED;
    m_bListLines = ::IsDlgButtonChecked(m_hWnd, IDC_GREP_LIST_LINES) == BST_CHECKED;
    m_bSubdirectories = ::IsDlgButtonChecked(m_hWnd, IDC_GREP_SUBDIRS) == BST_CHECKED;
    CSearchState& state = m_host.SearchState();
    state.m_bGrepMatchCase = m_bMatchCase;
    state.m_bGrepWholeWord = m_bWholeWord;
    state.m_bGrepListLines = m_bListLines;
    state.m_bGrepSubdirectories = m_bSubdirectories;
    // Until one of the texts changes, the same search is not run again.
    ::EnableWindow(GetItem(IDOK), FALSE);
    // The search does not run here but in Search, which Step calls when the frame handles this
    // message.
    SendPrivateMessage(m_host.Frame().m_hWnd, UM_GREPSTEP, 0, reinterpret_cast<LPARAM>(this));
}

void CGrepDialog::OnCancel() {
    Close();
}

void CGrepDialog::Close() { ::DestroyWindow(m_hWnd); }

bool CGrepDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_GREP_TEXT:
    case IDC_GREP_FILES:
    case IDC_GREP_DIR:
        if (nCode == EN_CHANGE) EnableOK();
        return true;
    case IDC_GREP_DEFAULTS:
        Fill();
        ::SetFocus(GetItem(IDC_GREP_TEXT));
        return true;
    case IDC_GREP_BROWSE:
        Browse();
        return true;
    case IDC_HELP_BUTTON:
        m_host.ShowHelp(3);
        ::SetFocus(GetItem(IDC_GREP_TEXT));
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// WM_CLOSE is turned into DestroyWindow, and WM_DESTROY tells m_link the dialog is gone before the
// base handling runs.
LRESULT CGrepDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_CLOSE) {
        Close();
        return 0;
    }
    if (nMsg == WM_DESTROY) m_link.Closed();
    return CDialog::WindowProc(nMsg, wParam, lParam);
}

void CGrepDialog::Browse() {
    CQxFileDialog dlg(m_host, true, "", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      m_hWnd);
    if (dlg.DoModal() != IDOK) return;
    std::string dir, names;
    // A multiple selection "c:\src a.c b.c" gives "c:\src" and "a.c b.c"; a single "c:\a.c" gives
    // the root "c:\" and "a.c".
    SplitSelectionText(dlg.GetFileText(), dir, names);
    ::SetDlgItemTextA(m_hWnd, IDC_GREP_FILES, names.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_GREP_DIR, dir.c_str());
    EnableOK();
    ::SetFocus(GetItem(IDC_GREP_FILES));
}

int CGrepDialog::Say(UINT nType, const std::string& strText) {
    return ::MessageBoxA(m_hWnd, strText.c_str(), m_host.ResString(IDS_APP_TITLE).c_str(), nType);
}

// Both patterns must compile: the code-page one for ordinary files and the UTF-8 one for files
// detected as UTF-8. Then the directory is checked, the dialog hidden, the file set and log made
// under a wait cursor, and the files searched behind a progress box.
void CGrepDialog::Search() {
    CMdiFrame& frame = m_host.Frame();
    PatternBuffer buffer(40), utf8Buffer(40);
    // When the first compile throws bad_alloc, nCode keeps this value and the memory alert
    // follows.
    int nCode = REGEX_ERR_MEMORY;
    try {
        nCode = CompileGrepPattern(m_strText, m_bMatchCase, m_bWholeWord, buffer);
        if (nCode == REGEX_OK) nCode = CompileGrepUtf8Pattern(m_strText, m_bMatchCase, m_bWholeWord, utf8Buffer);
    } catch (const std::bad_alloc&) {
    }
    if (nCode == REGEX_ERR_MEMORY) {
        m_host.MemoryAlert();
        return;
    }
    if (nCode != REGEX_OK) {
        Say(MB_OK | MB_ICONEXCLAMATION, m_host.ResString(PatternErrorId(nCode)));
        ::SetFocus(GetItem(IDC_GREP_TEXT));
        return;
    }
    // An empty directory is not checked, since the file set then uses the current directory.
    if (!m_strDirectory.empty() && !m_host.Files().IsExistingDirectory(m_strDirectory)) {
        Say(MB_OK | MB_ICONSTOP, m_host.ResString(IDS_FE_BAD_PATH));
        ::SetFocus(GetItem(IDC_GREP_DIR));
        return;
    }

    ::ShowWindow(m_hWnd, SW_HIDE);
    ::UpdateWindow(frame.m_hWnd);
    CGrepResult result;
    bool bNothing = false;
    {
        CProgressBox box(frame.m_hWnd, true);
        if (box.Open(IDS_GREP_TITLE, m_strText.c_str())) {
            CQxLog* pLog = nullptr;
            try {
                std::vector<std::string> names;
                GrepWalk walk; // the directories below are listed as the search reads
                {
                    CHostWait wait(m_host, true);
                    // The walk returned here is not run now; SearchFiles hands it to the reading
                    // thread, which lists the subdirectories while earlier files are searched.
                    names = GrepFileSet(m_host.Files(), m_strDirectory, m_strFiles, m_bSubdirectories, walk);
                    pLog = CQxLog::Create(m_host, m_host.Format(IDS_GREP_TITLE, m_strText.c_str()), true);
                }
                if (!pLog) throw std::bad_alloc(); // a window that could not be made: out of resources
                // The log shows what matched: a pattern of its own, for as long as the log lives, for
                // the log's UTF-8 lines.
                auto pMatch = std::make_shared<PatternBuffer>(40);
                // The log's own pattern lives as long as the highlight function holds the shared
                // pointer. When it fails to compile, the log shows no match colour but the search
                // still runs.
                if (CompileGrepUtf8Pattern(m_strText, m_bMatchCase, m_bWholeWord, *pMatch) == REGEX_OK)
                    pLog->SetHighlight([pMatch, bFold = !m_bMatchCase](std::string_view line, std::uint8_t* pClasses) {
                        MarkGrepMatches(*pMatch, line, pClasses, SYN_MATCH, bFold);
                    });
                {
                    CHostWait wait(m_host);
                    CTickClock clock;
                    // The output and the search use one clock, so their pump intervals are
                    // measured alike.
                    CLogOutput out(m_host, *pLog, box, &clock);
                    CGrepSearch search(m_host, buffer, CGrepOptions{m_bListLines, pLog->m_strDirectory}, out,
                                       &clock);
                    search.SetUtf8Pattern(utf8Buffer, !m_bMatchCase);
                    try {
                        result = search.SearchFiles(names, std::move(walk));
                    } catch (const std::bad_alloc&) {
                        // What was found before memory ran out is kept; marking the log full keeps
                        // the log and brings the memory alert.
                        result = search.Result();
                        result.m_bLogFull = true; // what was found stays; the memory alert follows
                    }
                    // A log the user closed during the search is not touched afterwards.
                    if (!out.LogAlive()) pLog = nullptr;
                }
            } catch (const std::bad_alloc&) {
                // Reached by a failure before the search, in the file set or the log's creation;
                // the result is then still empty apart from this flag.
                result.m_bLogFull = true;
            }
            ::MessageBeep(0);
            if (result.m_bLogFull)
                m_host.MemoryAlert();
            else if (result.m_bCancelled)
                m_host.StatusMessage(IDS_OP_CANCELLED, 5);
            else
                m_host.StatusMessage(0, 0);
            // A search that found nothing and had nothing to report leaves no log behind.
            bNothing =
                result.m_lTotal == 0 && !result.m_bCancelled && result.m_lProblems == 0 && !result.m_bLogFull;
            if (pLog && bNothing)
                pLog->MDIDestroy();
            else if (pLog)
                pLog->Finish();
        }
    }
    // Shown only after the progress box's scope has ended, so the message box does not appear
    // beneath it.
    if (bNothing) Say(MB_OK | MB_ICONINFORMATION, m_host.Format(IDS_CANNOT_FIND, m_strText.c_str()));
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::SetFocus(GetItem(IDC_GREP_TEXT));
}
