// The Search commands of the frame and its one Find or Replace dialog (the common dialog, modeless).
#include "app/qxframe.h"
#include "resources/resource.h"
#include "ui/qxchild.h"

#include <commdlg.h>

namespace {
const std::size_t FIND_BUFFER = 1024; // the dialog's text buffers; the state keeps any length
}

// May give null when there is no active document window. Every caller checks for that.
CQxChild* CQxFrame::ActiveDocument() const { return ChildFromHandle(GetActiveChildHandle()); }

void CQxFrame::OnFindDialogCommand(UINT nID) {
    bool bReplace = nID == ID_SEARCH_REPLACE;
    // With a dialog already open, either command raises it, even when the other kind was asked
    // for.
    if (m_hFindDialog) {
        ::BringWindowToTop(m_hFindDialog);
        return;
    }
    CQxChild* pChild = ActiveDocument();
    // Replace on a read-only document gives an alert and no dialog.
    if (!pChild || (bReplace && (pChild->m_nFlags & CHILD_READ_ONLY))) {
        Alert(MB_ICONEXCLAMATION);
        return;
    }
    if (pChild->SelectionToFindText(m_search)) m_search.m_bNeedsCompile = true;
    m_findBuffer.assign(FIND_BUFFER, '\0');
    // At most 1023 characters are copied into the zero-filled buffer, so the 1024th byte stays a
    // terminator. Longer text is cut only in the dialog, not in the state.
    m_search.m_strFind.substr(0, FIND_BUFFER - 1).copy(m_findBuffer.data(), FIND_BUFFER - 1);
    m_replaceBuffer.assign(FIND_BUFFER, '\0');
    m_search.m_strReplace.substr(0, FIND_BUFFER - 1).copy(m_replaceBuffer.data(), FIND_BUFFER - 1);
    // The record must outlive the call: the modeless dialog keeps writing the user's text and
    // flags into it.
    m_findReplace = FINDREPLACEA{};
    m_findReplace.lStructSize = sizeof m_findReplace;
    m_findReplace.hwndOwner = m_hWnd;
    m_findReplace.hInstance = ::GetModuleHandleA(nullptr);
    m_findReplace.Flags = FR_DOWN | FR_SHOWHELP | FR_ENABLEHOOK | (m_search.m_bMatchCase ? FR_MATCHCASE : 0) |
                          (m_search.m_bWholeWord ? FR_WHOLEWORD : 0) | (bReplace ? FR_ENABLETEMPLATE : 0);
    m_findReplace.lpstrFindWhat = m_findBuffer.data();
    m_findReplace.wFindWhatLen = static_cast<WORD>(FIND_BUFFER);
    m_findReplace.lpstrReplaceWith = m_replaceBuffer.data();
    m_findReplace.wReplaceWithLen = static_cast<WORD>(FIND_BUFFER);
    // The hook reads the frame back from lCustData on WM_INITDIALOG.
    m_findReplace.lCustData = reinterpret_cast<LPARAM>(this);
    m_findReplace.lpfnHook = FindHookProc;
    m_findReplace.lpTemplateName = MAKEINTRESOURCEA(IDD_REPLACE);
    m_bFindOnly = !bReplace;
    m_bFindTextEdited = true;
    // Returns at once. A null handle means the dialog could not be made.
    m_hFindDialog = bReplace ? ::ReplaceTextA(&m_findReplace) : ::FindTextA(&m_findReplace);
    if (!m_hFindDialog) MemoryAlert();
}

UINT_PTR CALLBACK CQxFrame::FindHookProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    static CQxFrame* s_pFrame = nullptr; // one dialog at a time
    if (nMsg == WM_INITDIALOG) {
        s_pFrame = reinterpret_cast<CQxFrame*>(reinterpret_cast<FINDREPLACEA*>(lParam)->lCustData);
        s_pFrame->PlaceFindDialog(hDlg);
        return TRUE;
    }
    // Messages before the first WM_INITDIALOG are left to the dialog.
    if (nMsg != WM_COMMAND || !s_pFrame) return FALSE;
    if (LOWORD(wParam) == IDC_FIND_WHAT && HIWORD(wParam) == EN_CHANGE) s_pFrame->m_bFindTextEdited = true;
    if (LOWORD(wParam) == IDC_FIND_HELP && HIWORD(wParam) == BN_CLICKED) {
        // Help context 1 for Find, 2 for Replace.
        s_pFrame->ShowHelp(s_pFrame->m_bFindOnly ? 1 : 2);
        return TRUE;
    }
    return FALSE;
}

void CQxFrame::PlaceFindDialog(HWND hDlg) {
    // A negative x means no position has been stored yet.
    if (m_search.m_nDialogX < 0) {
        // The first time: the top right corner of the area the document windows share, which lies
        // below the tool bar and above the status bar, so the dialog hides neither.
        HWND hArea = m_hWndMDIClient ? m_hWndMDIClient : m_hWnd;
        RECT rc;
        ::GetClientRect(hArea, &rc);
        POINT pt{rc.right, rc.top};
        ::ClientToScreen(hArea, &pt);
        m_search.m_nDialogX = pt.x;
        m_search.m_nDialogY = pt.y;
    }
    RECT rcDlg;
    ::GetWindowRect(hDlg, &rcDlg);
    ::SetWindowPos(hDlg, nullptr, m_search.m_nDialogX - (rcDlg.right - rcDlg.left), m_search.m_nDialogY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_bFindOnly) ::CheckDlgButton(hDlg, IDC_SCOPE_SELECTION, m_search.m_bScopeIsSelection ? BST_CHECKED : 0);
}

void CQxFrame::OnFindReplaceMessage(const FINDREPLACEA& fr) {
    if (fr.Flags & FR_DIALOGTERM) {
        RECT rc;
        // The right edge and the top are stored to match PlaceFindDialog's use of them.
        if (m_hFindDialog && ::GetWindowRect(m_hFindDialog, &rc)) {
            m_search.m_nDialogX = rc.right;
            m_search.m_nDialogY = rc.top;
        }
        m_hFindDialog = nullptr;
        ::BringWindowToTop(m_hWnd);
        return;
    }
    CQxChild* pChild = ActiveDocument();
    if (!pChild) return;
    // The open Replace dialog is refused for a read-only document that has since become active.
    if (!m_bFindOnly && (pChild->m_nFlags & CHILD_READ_ONLY)) {
        Alert(MB_ICONEXCLAMATION);
        return;
    }
    m_search.m_strFind = fr.lpstrFindWhat;
    m_search.m_bForward = (fr.Flags & FR_DOWN) != 0;
    if (!m_bFindOnly) m_search.m_strReplace = fr.lpstrReplaceWith;
    bool bMatchCase = (fr.Flags & FR_MATCHCASE) != 0, bWholeWord = (fr.Flags & FR_WHOLEWORD) != 0;
    // The pattern is compiled again when the options changed, or when the text was edited since
    // the last search with the same options.
    if (bMatchCase == m_search.m_bMatchCase && bWholeWord == m_search.m_bWholeWord) {
        if (m_bFindTextEdited) m_search.m_bNeedsCompile = true;
        m_bFindTextEdited = false;
    } else {
        m_search.m_bNeedsCompile = true;
    }
    m_search.m_bMatchCase = bMatchCase;
    m_search.m_bWholeWord = bWholeWord;
    m_search.m_bScopeIsSelection =
        !m_bFindOnly && ::IsDlgButtonChecked(m_hFindDialog, IDC_SCOPE_SELECTION) == BST_CHECKED;
    if (fr.Flags & FR_REPLACEALL) {
        pChild->ReplaceAll(m_search);
    } else if (fr.Flags & FR_REPLACE) {
        // With the pattern unchanged the selection is taken for the last match and replaced as it
        // stands, unchecked; a changed pattern or a search within the selection finds a match first.
        if ((!m_search.m_bNeedsCompile && !m_search.m_bScopeIsSelection) || pChild->SearchFor(m_search, true))
            pChild->ReplaceSelection(m_search);
    } else {
        pChild->SearchFor(m_search, true);
    }
    if (m_hFindDialog) ::BringWindowToTop(m_hFindDialog);
}

void CQxFrame::OnFindNext(UINT nID) {
    CQxChild* pChild = ActiveDocument();
    if (!pChild) return;
    // Only Find Previous searches backward.
    m_search.m_bForward = nID != ID_SEARCH_FIND_PREV;
    if (pChild->SelectionToFindText(m_search)) m_search.m_bNeedsCompile = true;
    // With nothing to find, the Find dialog opens instead.
    if (m_search.m_strFind.empty()) {
        OnFindDialogCommand(ID_SEARCH_FIND);
        return;
    }
    pChild->SearchFor(m_search, true);
    if (m_hFindDialog) {
        ::SetDlgItemTextA(m_hFindDialog, IDC_FIND_WHAT, m_search.m_strFind.c_str());
        // The text put into the dialog is treated as edited, so the next dialog search compiles
        // it.
        m_bFindTextEdited = true;
    }
}

void CQxFrame::OnReplaceNext(UINT) {
    CQxChild* pChild = ActiveDocument();
    if (!pChild) return;
    if (pChild->m_nFlags & CHILD_READ_ONLY) {
        Alert(MB_ICONEXCLAMATION);
        return;
    }
    // Always forward, and it replaces only after a match is found.
    m_search.m_bForward = true;
    if (pChild->SearchFor(m_search, true)) pChild->ReplaceSelection(m_search);
}

void CQxFrame::OnUpdateFindNext(CCmdUI* pUI) {
    CQxChild* pChild = ActiveDocument();
    pUI->Enable(!m_search.m_strFind.empty() || (pChild && pChild->GetSelectionKind() == 1));
}

void CQxFrame::OnUpdateReplaceNext(CCmdUI* pUI) { pUI->Enable(!m_search.m_strFind.empty()); }

bool CQxFrame::PreTranslateMessage(MSG* pMsg) {
    // The open dialog takes its keys before the frame's own translation.
    if (m_hFindDialog && ::IsDialogMessageA(m_hFindDialog, pMsg)) return true;
    return CMdiFrame::PreTranslateMessage(pMsg);
}
