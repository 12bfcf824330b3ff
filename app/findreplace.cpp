// The Search commands and the program's one Find or Replace dialog (the common dialog, modeless).
#include "app/findreplace.h"
#include "framework/mdi.h"
#include "resources/resource.h"
#include "text/findtext.h"
#include "ui/qxchild.h"

namespace {
const std::size_t FIND_BUFFER = 1024; // the dialog's text buffers; the state keeps any length
// The property name under which the hook stores the driver on the dialog window, so that later
// messages can reach it.
const char DRIVER_PROPERTY[] = "OrbeldFindDriver";
} // namespace

bool CFindReplaceDriver::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using D = CFindReplaceDriver;
    // Find Next and Find Previous share one range and one handler, which tells them apart by nID.
    // Find and Replace have no update handler.
    static const CCommandEntry<D> commands[] = {
        {ID_SEARCH_FIND, ID_SEARCH_FIND, &D::OnFindDialogCommand, nullptr},
        {ID_SEARCH_FIND_NEXT, ID_SEARCH_FIND_PREV, &D::OnFindNext, &D::OnUpdateFindNext},
        {ID_SEARCH_REPLACE, ID_SEARCH_REPLACE, &D::OnFindDialogCommand, nullptr},
        {ID_SEARCH_REPLACE_NEXT, ID_SEARCH_REPLACE_NEXT, &D::OnReplaceNext, &D::OnUpdateReplaceNext},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

bool CFindReplaceDriver::OnMessage(UINT nMsg, LPARAM lParam) {
    // Any message with this id and a record is reported as handled, even when the record belongs
    // to another dialog.
    if (nMsg != m_nMessage || !lParam) return false;
    // Only the record of our own dialog is taken: the message is registered system-wide.
    if (reinterpret_cast<const FINDREPLACEA*>(lParam) == &m_record) OnFindReplaceMessage(m_record);
    return true;
}

// May give null when there is no active document window. Every caller checks for that.
CQxChild* CFindReplaceDriver::ActiveDocument() const { return ChildFromHandle(m_host.Frame().GetActiveChildHandle()); }

void CFindReplaceDriver::OnFindDialogCommand(UINT nID) {
    bool bReplace = nID == ID_SEARCH_REPLACE;
    // Only one dialog exists at a time. A second Find or Replace command raises the open dialog,
    // whichever kind it is.
    if (m_hDialog) {
        ::BringWindowToTop(m_hDialog);
        return;
    }
    CQxChild* pChild = ActiveDocument();
    // Replace is refused with an alert on a read-only document. Find is not.
    if (!pChild || (bReplace && (pChild->m_nFlags & CHILD_READ_ONLY))) {
        m_host.Alert(MB_ICONEXCLAMATION);
        return;
    }
    // A selection taken over as the find text means the pattern must be compiled again.
    if (pChild->SelectionToFindText(m_search)) m_search.m_bNeedsCompile = true;
    m_findBuffer.assign(FIND_BUFFER, '\0');
    // The buffer is zero-filled first and takes at most 1023 characters, so its last byte stays a
    // terminator. A 1500-character find text shows its first 1023 characters, while the state
    // keeps all 1500 until the dialog reports back.
    m_search.m_strFind.substr(0, FIND_BUFFER - 1).copy(m_findBuffer.data(), FIND_BUFFER - 1);
    m_replaceBuffer.assign(FIND_BUFFER, '\0');
    m_search.m_strReplace.substr(0, FIND_BUFFER - 1).copy(m_replaceBuffer.data(), FIND_BUFFER - 1);
    // The record is cleared so that nothing from a former dialog remains. The dialog reads and
    // writes through it for as long as it is open.
    m_record = FINDREPLACEA{};
    m_record.lStructSize = sizeof m_record;
    m_record.hwndOwner = m_host.Frame().m_hWnd;
    m_record.hInstance = ::GetModuleHandleA(nullptr);
    // FR_ENABLETEMPLATE is set only for Replace, so the IDD_REPLACE template is used only for that
    // dialog even though lpTemplateName is always set.
    m_record.Flags = FR_DOWN | FR_SHOWHELP | FR_ENABLEHOOK | (m_search.m_bMatchCase ? FR_MATCHCASE : 0) |
                          (m_search.m_bWholeWord ? FR_WHOLEWORD : 0) | (bReplace ? FR_ENABLETEMPLATE : 0);
    m_record.lpstrFindWhat = m_findBuffer.data();
    m_record.wFindWhatLen = static_cast<WORD>(FIND_BUFFER);
    m_record.lpstrReplaceWith = m_replaceBuffer.data();
    m_record.wReplaceWithLen = static_cast<WORD>(FIND_BUFFER);
    // The hook finds the driver through lCustData when WM_INITDIALOG arrives.
    m_record.lCustData = reinterpret_cast<LPARAM>(this);
    m_record.lpfnHook = HookProc;
    m_record.lpTemplateName = MAKEINTRESOURCEA(IDD_REPLACE);
    m_bFindOnly = !bReplace;
    m_bFindTextEdited = true;
    // Both calls return at once with a modeless dialog. A null handle counts as a memory failure.
    m_hDialog = bReplace ? ::ReplaceTextA(&m_record) : ::FindTextA(&m_record);
    if (!m_hDialog) m_host.MemoryAlert();
}

UINT_PTR CALLBACK CFindReplaceDriver::HookProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_INITDIALOG) {
        // On WM_INITDIALOG the lParam is the record, and its lCustData carries the driver.
        auto* pDriver = reinterpret_cast<CFindReplaceDriver*>(reinterpret_cast<FINDREPLACEA*>(lParam)->lCustData);
        ::SetPropA(hDlg, DRIVER_PROPERTY, pDriver);
        pDriver->PlaceDialog(hDlg);
        return TRUE;
    }
    // Once WM_NCDESTROY removes the property, GetPropA gives null and the message falls through to
    // FALSE.
    if (nMsg == WM_NCDESTROY) ::RemovePropA(hDlg, DRIVER_PROPERTY);
    auto* pDriver = static_cast<CFindReplaceDriver*>(::GetPropA(hDlg, DRIVER_PROPERTY));
    if (nMsg != WM_COMMAND || !pDriver) return FALSE;
    // Typing in the find field marks the text as edited, so the next search compiles it again.
    if (LOWORD(wParam) == IDC_FIND_WHAT && HIWORD(wParam) == EN_CHANGE) pDriver->m_bFindTextEdited = true;
    if (LOWORD(wParam) == IDC_FIND_HELP && HIWORD(wParam) == BN_CLICKED) {
        // Help context 1 is for Find and 2 for Replace. Returning TRUE keeps the click from the
        // dialog's own handling.
        pDriver->m_host.ShowHelp(pDriver->m_bFindOnly ? 1 : 2);
        return TRUE;
    }
    return FALSE;
}

void CFindReplaceDriver::PlaceDialog(HWND hDlg) {
    // A negative x means no position has been stored yet.
    if (m_search.m_nDialogX < 0) {
        // The first time: the top right corner of the area the document windows share, which lies
        // below the tool bar and above the status bar, so the dialog hides neither.
        const CMdiFrame& frame = m_host.Frame();
        HWND hArea = frame.m_hWndMDIClient ? frame.m_hWndMDIClient : frame.m_hWnd;
        RECT rc;
        ::GetClientRect(hArea, &rc);
        // The top right corner of the area becomes the dialog's top right corner.
        POINT pt{rc.right, rc.top};
        ::ClientToScreen(hArea, &pt);
        m_search.m_nDialogX = pt.x;
        m_search.m_nDialogY = pt.y;
    }
    RECT rcDlg;
    ::GetWindowRect(hDlg, &rcDlg);
    ::SetWindowPos(hDlg, nullptr, m_search.m_nDialogX - (rcDlg.right - rcDlg.left), m_search.m_nDialogY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the Replace template has the scope check box.
    if (!m_bFindOnly) ::CheckDlgButton(hDlg, IDC_SCOPE_SELECTION, m_search.m_bScopeIsSelection ? BST_CHECKED : 0);
}

void CFindReplaceDriver::OnFindReplaceMessage(const FINDREPLACEA& fr) {
    // On termination the right edge and the top are stored, which are the same values PlaceDialog
    // reads, so the next dialog opens where this one was. The cleared handle lets the next command
    // create a new dialog.
    if (fr.Flags & FR_DIALOGTERM) {
        RECT rc;
        if (m_hDialog && ::GetWindowRect(m_hDialog, &rc)) {
            m_search.m_nDialogX = rc.right;
            m_search.m_nDialogY = rc.top;
        }
        m_hDialog = nullptr;
        ::BringWindowToTop(m_host.Frame().m_hWnd);
        return;
    }
    CQxChild* pChild = ActiveDocument();
    if (!pChild) return;
    // The Replace dialog can stay open while a read-only document becomes active; its buttons are
    // then refused.
    if (!m_bFindOnly && (pChild->m_nFlags & CHILD_READ_ONLY)) {
        m_host.Alert(MB_ICONEXCLAMATION);
        return;
    }
    m_search.m_strFind = fr.lpstrFindWhat;
    m_search.m_bForward = (fr.Flags & FR_DOWN) != 0;
    if (!m_bFindOnly) m_search.m_strReplace = fr.lpstrReplaceWith;
    bool bMatchCase = (fr.Flags & FR_MATCHCASE) != 0, bWholeWord = (fr.Flags & FR_WHOLEWORD) != 0;
    // A change of options always forces a compile. With the options unchanged, only an edited text
    // does, and the edited flag is cleared only on this path.
    if (bMatchCase == m_search.m_bMatchCase && bWholeWord == m_search.m_bWholeWord) {
        if (m_bFindTextEdited) m_search.m_bNeedsCompile = true;
        m_bFindTextEdited = false;
    } else {
        m_search.m_bNeedsCompile = true;
    }
    m_search.m_bMatchCase = bMatchCase;
    m_search.m_bWholeWord = bWholeWord;
    m_search.m_bScopeIsSelection =
        !m_bFindOnly && ::IsDlgButtonChecked(m_hDialog, IDC_SCOPE_SELECTION) == BST_CHECKED;
    if (fr.Flags & FR_REPLACEALL) {
        pChild->ReplaceAll(m_search);
    } else if (fr.Flags & FR_REPLACE) {
        // With the pattern unchanged the selection is taken for the last match and replaced as it
        // stands, unchecked; a changed pattern or a search within the selection finds a match first.
        if ((!m_search.m_bNeedsCompile && !m_search.m_bScopeIsSelection) || pChild->SearchFor(m_search, true))
            pChild->ReplaceSelection(m_search);
    } else {
        // Find Next: neither replace flag is set.
        pChild->SearchFor(m_search, true);
    }
    if (m_hDialog) ::BringWindowToTop(m_hDialog);
}

void CFindReplaceDriver::OnFindNext(UINT nID) {
    CQxChild* pChild = ActiveDocument();
    if (!pChild) return;
    // Only Find Previous searches backward; every other id in the range searches forward.
    m_search.m_bForward = nID != ID_SEARCH_FIND_PREV;
    if (pChild->SelectionToFindText(m_search)) m_search.m_bNeedsCompile = true;
    // With no text to search for, the Find dialog opens instead, or the open one is raised.
    if (m_search.m_strFind.empty()) {
        OnFindDialogCommand(ID_SEARCH_FIND);
        return;
    }
    pChild->SearchFor(m_search, true);
    if (m_hDialog) {
        ::SetDlgItemTextA(m_hDialog, IDC_FIND_WHAT, m_search.m_strFind.c_str());
        // The text written into the dialog counts as an edit, so the dialog's next search compiles
        // it again.
        m_bFindTextEdited = true;
    }
}

void CFindReplaceDriver::OnReplaceNext(UINT) {
    CQxChild* pChild = ActiveDocument();
    if (!pChild) return;
    if (pChild->m_nFlags & CHILD_READ_ONLY) {
        m_host.Alert(MB_ICONEXCLAMATION);
        return;
    }
    // Replace Next always searches forward, and it replaces only when the search finds a match.
    m_search.m_bForward = true;
    if (pChild->SearchFor(m_search, true)) pChild->ReplaceSelection(m_search);
}

void CFindReplaceDriver::OnUpdateFindNext(CCmdUI* pUI) {
    CQxChild* pChild = ActiveDocument();
    // Enabled when there is find text, or when the active document reports selection kind 1.
    pUI->Enable(!m_search.m_strFind.empty() || (pChild && pChild->GetSelectionKind() == 1));
}

void CFindReplaceDriver::OnUpdateReplaceNext(CCmdUI* pUI) { pUI->Enable(!m_search.m_strFind.empty()); }

bool CFindReplaceDriver::PreTranslateMessage(MSG* pMsg) {
    // The open dialog gets its keys before the owner's accelerators.
    return m_hDialog && ::IsDialogMessageA(m_hDialog, pMsg);
}
