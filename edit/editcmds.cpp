// The editing commands of the file edit window: clipboard, case, line shift, transpose and join.
// Every change goes through the control as one replacement, so one step of its Undo takes back
// the whole command.
#include "edit/editcmds.h"
#include "edit/editctrl.h"
#include "core/fileref.h"
#include "edit/fileedit.h"
#include "framework/handles.h"
#include "resources/resource.h"
#include "text/editlogic.h"
#include "text/edittext.h"
#include "ui/filedlg.h"
#include "ui/fileio.h"

#include <algorithm>
#include <cstring>

void ShiftSelectedLines(CQxEdit& edit, int nColumns, int nTabSize) {
    std::int32_t s, e;
    edit.GetSel(s, e);
    std::int32_t first = edit.LineFromChar(s), last = edit.LineFromChar(e);
    // More than three lines counts as a large change: drawing is suspended and the host's wait is
    // held until the end.
    bool bBusy = last - first + 1 > 3;
    CHost& host = edit.Owner().Host();
    if (bBusy) {
        edit.SendMessage(WM_SETREDRAW, FALSE);
        host.BeginWait();
    }
    // The block runs from the start of the first line to the end of the last, line break excluded,
    // as LineIndex plus EM_LINELENGTH gives it.
    std::int32_t blockStart = edit.LineIndex(first);
    std::int32_t lastStart = edit.LineIndex(last);
    std::int32_t blockEnd = lastStart + static_cast<std::int32_t>(edit.SendMessage(EM_LINELENGTH, static_cast<WPARAM>(lastStart)));
    CShiftResult r = ShiftLines(edit.GetTextRange(blockStart, blockEnd), nColumns, nTabSize);
    if (r.bChanged) {
        // EM_STOPGROUPTYPING on both sides makes the replacement one Undo step of its own.
        edit.SendMessage(EM_STOPGROUPTYPING);
        edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(blockStart), blockEnd);
        edit.ReplaceSel(r.strText);
        edit.SendMessage(EM_STOPGROUPTYPING);
        // The start moves with its line's change but never before the block: with blockStart 100,
        // s 102 and nFirstDelta -4, 98 becomes 100.
        std::int32_t ns = std::max(blockStart, s + r.nFirstDelta);
        // LineIndex(last) is read after the replacement, so the end never falls before the last
        // line's new start.
        std::int32_t ne = std::max(edit.LineIndex(last), e + r.nTotalDelta);
        edit.SetSel(ns, ne);
    }
    // Redraw and the wait end whether or not anything changed, matching how they began.
    if (bBusy) {
        edit.SendMessage(WM_SETREDRAW, TRUE);
        ::InvalidateRect(edit.m_hWnd, nullptr, TRUE);
        host.EndWait();
    }
}

void CQxFileEdit::ApplyChange(const CTextChange& change) {
    // An alert means the change could not be made; the text and the selection stay as they were.
    if (change.bAlert) {
        Alert(MB_ICONHAND);
        return;
    }
    // An empty change, with nothing removed and nothing inserted, only moves the selection and
    // adds no Undo step.
    if (change.nStart != change.nEnd || !change.strText.empty()) {
        // A step of its own, which the typing after it does not join.
        m_edit.SendMessage(EM_STOPGROUPTYPING);
        m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(change.nStart), change.nEnd);
        m_edit.ReplaceSel(change.strText);
        m_edit.SendMessage(EM_STOPGROUPTYPING);
    }
    // The selection offsets refer to the text after the replacement.
    m_edit.SetSel(change.nSelStart, change.nSelEnd);
}

void CQxFileEdit::PasteFile() {
    CQxFileDialog dlg(m_host, true, "", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    dlg.SetInitialDir(m_strDirectory);
    if (dlg.DoModal() != IDOK) return;
    std::size_t nLength = static_cast<std::size_t>(::GetWindowTextLengthA(m_edit.m_hWnd));
    // The room left under EDIT_LIMIT; a text already at or past the limit leaves 0.
    std::size_t nRoom = nLength < EDIT_LIMIT ? EDIT_LIMIT - nLength : 0;
    std::string text;
    LineEndFormat format;
    // LoadText asks its questions here, and the converted text must stay below nRoom.
    switch (LoadText(m_host, dlg.GetFileText(), nRoom, text, format)) {
    case LoadOutcome::edit: break;
    case LoadOutcome::view: { // too large to paste: the user asked to see it in a read-only view
        std::string path;
        // The read-only window is opened by the file's full path.
        m_host.FullPath(dlg.GetFileText(), path);
        m_host.OpenFile(COpenRequest::File(path, OpenMode::readOnly));
        return;
    }
    case LoadOutcome::refused: return;
    }
    // The inserted file becomes a single Undo step, kept apart from the typing around it.
    m_edit.SendMessage(EM_STOPGROUPTYPING);
    m_edit.ReplaceSel(text);
    m_edit.SendMessage(EM_STOPGROUPTYPING);
    m_edit.PostCaretMoved();
}

// ---- command handlers ----

void CQxFileEdit::OnUndo(UINT) {
    // When there is nothing to undo, the user hears an alert rather than nothing.
    if (m_edit.SendMessage(EM_CANUNDO))
        m_edit.SendMessage(EM_UNDO);
    else
        Alert(MB_ICONEXCLAMATION);
}

void CQxFileEdit::OnUpdateUndo(CCmdUI* pUI) { pUI->Enable(m_edit.SendMessage(EM_CANUNDO) != 0); }

void CQxFileEdit::OnRedo(UINT) {
    if (m_edit.SendMessage(EM_CANREDO))
        m_edit.SendMessage(EM_REDO);
    else
        Alert(MB_ICONEXCLAMATION);
}

void CQxFileEdit::OnUpdateRedo(CCmdUI* pUI) { pUI->Enable(m_edit.SendMessage(EM_CANREDO) != 0); }

// Cut and Paste are steps of their own in the history, not joined to the typing around them.
void CQxFileEdit::OnCut(UINT nID) {
    // Stopping the grouping first keeps the cut out of the typing before it.
    m_edit.SendMessage(EM_STOPGROUPTYPING);
    // Any other command routed here appends to the clipboard, and the selection is deleted only
    // when CopyAppend reports success.
    if (nID == ID_EDIT_CUT)
        m_edit.SendMessage(WM_CUT);
    else if (CopyAppend())
        m_edit.ReplaceSel("");
}

void CQxFileEdit::OnPaste(UINT) {
    m_edit.SendMessage(EM_STOPGROUPTYPING);
    m_edit.SendMessage(WM_PASTE);
    m_edit.SendMessage(EM_STOPGROUPTYPING);
}

void CQxFileEdit::OnPasteFile(UINT) { PasteFile(); }

void CQxFileEdit::OnChangeCase(UINT nID) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    // The command's distance from ID_EDIT_UPPER is taken as the CaseChange value, so these command
    // IDs must stay consecutive in CaseChange's order.
    ApplyChange(ChangeCase(m_edit.GetText(), s, e, static_cast<CaseChange>(nID - ID_EDIT_UPPER)));
}

void CQxFileEdit::OnShift(UINT nID) {
    const CQxSettings& settings = m_host.Settings();
    // Shift Left passes a negative column count.
    int nColumns = nID == ID_EDIT_SHIFT_LEFT ? -settings.m_nShiftWidth : settings.m_nShiftWidth;
    ShiftSelectedLines(m_edit, nColumns, settings.m_nTabSize);
}

void CQxFileEdit::OnTranspose(UINT) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    ApplyChange(Transpose(m_edit.GetText(), s, e));
}

void CQxFileEdit::OnJoinLines(UINT) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    CTextChange change = JoinLines(m_edit.GetText(), s, e);
    // The change is computed before the wait begins; the wait lasts from here to the return,
    // around ApplyChange only.
    CHostWait wait(m_host);
    ApplyChange(change);
}


// ---- enabling ----

namespace {
bool HasSelection(const CQxEdit& edit) {
    std::int32_t s, e;
    edit.GetSel(s, e);
    return s != e;
}
} // namespace

void CQxFileEdit::OnUpdateCutAppend(CCmdUI* pUI) {
    // Cut and cut-append need a selection and a window that is not read-only.
    pUI->Enable(HasSelection(m_edit) && !(m_nFlags & CHILD_READ_ONLY));
}

void CQxFileEdit::OnUpdatePaste(CCmdUI* pUI) {
    // Paste is enabled only while the clipboard offers CF_TEXT.
    pUI->Enable(!(m_nFlags & CHILD_READ_ONLY) && ::IsClipboardFormatAvailable(CF_TEXT));
}

void CQxFileEdit::OnUpdateWritable(CCmdUI* pUI) { pUI->Enable(!(m_nFlags & CHILD_READ_ONLY)); }

// Case changes and the left shift need text; Capitalize without a selection takes the next character.
void CQxFileEdit::OnUpdateWritableText(CCmdUI* pUI) {
    pUI->Enable(!(m_nFlags & CHILD_READ_ONLY) && ::GetWindowTextLengthA(m_edit.m_hWnd) != 0);
}

void CQxFileEdit::OnUpdateTranspose(CCmdUI* pUI) {
    // Transpose is offered only when nothing is selected.
    pUI->Enable(!(m_nFlags & CHILD_READ_ONLY) && !HasSelection(m_edit));
}
