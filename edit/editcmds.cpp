// The editing commands of the file edit window: clipboard, case, line shift, transpose, join,
// word movement, Goto Line and Match Brace. Every change goes through the control as one
// replacement, so its Undo takes back the whole command.
#include "edit/editcmds.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "app/services.h"
#include "dialogs/dlghelp.h"
#include "edit/editlogic.h"
#include "edit/edittext.h"
#include "edit/fileedit.h"
#include "edit/fileio.h"
#include "framework/handles.h"
#include "resources/resource.h"
#include "search/filedlg.h"

#include <algorithm>
#include <cstring>

void ShiftSelectedLines(CQxEdit& edit, int nColumns, int nTabSize) {
    long s, e;
    edit.GetSel(s, e);
    long first = edit.LineFromChar(s), last = edit.LineFromChar(e);
    bool bBusy = last - first + 1 > 3;
    if (bBusy) {
        edit.SendMessage(WM_SETREDRAW, FALSE);
        BeginWait();
    }
    long blockStart = edit.LineIndex(first);
    long lastStart = edit.LineIndex(last);
    long blockEnd = lastStart + static_cast<long>(edit.SendMessage(EM_LINELENGTH, static_cast<WPARAM>(lastStart)));
    std::string text = edit.GetText();
    std::string_view block(text.data() + blockStart, static_cast<std::size_t>(blockEnd - blockStart));
    CShiftResult r = ShiftLines(block, nColumns, nTabSize);
    if (r.bChanged) {
        edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(blockStart), blockEnd);
        edit.ReplaceSel(r.strText);
        long ns = std::max(blockStart, s + r.nFirstDelta);
        long ne = std::max(edit.LineIndex(last), e + r.nTotalDelta);
        edit.SetSel(ns, ne);
    }
    if (bBusy) {
        edit.SendMessage(WM_SETREDRAW, TRUE);
        ::InvalidateRect(edit.m_hWnd, nullptr, TRUE);
        EndWait();
    }
}

void CQxFileEdit::ApplyChange(const CTextChange& change) {
    if (change.bAlert) {
        Alert(MB_ICONHAND);
        return;
    }
    if (change.nStart != change.nEnd || !change.strText.empty()) {
        m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(change.nStart), change.nEnd);
        m_edit.ReplaceSel(change.strText);
    }
    m_edit.SetSel(change.nSelStart, change.nSelEnd);
}

bool CQxFileEdit::CopyAppend() {
    long s, e;
    m_edit.GetSel(s, e);
    if (s == e) {
        ::MessageBeep(0xFFFFFFFF);
        return false;
    }
    if (!::OpenClipboard(m_hWnd)) return false;
    std::string old;
    for (UINT fmt : {static_cast<UINT>(CF_TEXT), static_cast<UINT>(CF_OEMTEXT)}) {
        if (HANDLE h = ::GetClipboardData(fmt)) {
            CGlobalLock<const char> lock(h);
            if (lock) old.assign(lock.Get(), strnlen(lock.Get(), ::GlobalSize(h)));
            break;
        }
    }
    bool ok = false;
    try {
        std::string text = m_edit.GetText();
        std::string joined = AppendClipboardText(old, std::string_view(text).substr(static_cast<std::size_t>(s),
                                                                                    static_cast<std::size_t>(e - s)));
        CGlobalHandle block(::GlobalAlloc(GMEM_MOVEABLE, joined.size() + 1));
        if (block) {
            {
                CGlobalLock<char> lock(block);
                std::memcpy(lock.Get(), joined.c_str(), joined.size() + 1);
            }
            ::EmptyClipboard();
            ok = ::SetClipboardData(CF_TEXT, block) != nullptr;
            if (ok) block.Detach(); // the clipboard owns it now
        } else {
            MemoryAlert();
        }
    } catch (const std::bad_alloc&) {
        MemoryAlert();
    }
    ::CloseClipboard();
    return ok;
}

void CQxFileEdit::PasteFile() {
    CQxFileDialog dlg(true, "", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    dlg.SetInitialDir(m_strDirectory);
    if (dlg.DoModal() != IDOK) return;
    std::size_t nLength = static_cast<std::size_t>(::GetWindowTextLengthA(m_edit.m_hWnd));
    std::size_t nRoom = nLength < EDIT_LIMIT ? EDIT_LIMIT - nLength : 0;
    std::string text;
    LineEndFormat format;
    if (!LoadText(dlg.GetFileText(), nRoom, text, format)) return;
    m_edit.ReplaceSel(text);
    m_edit.PostCaretMoved();
}

void CQxFileEdit::GotoLine() {
    std::string text = m_edit.GetText();
    CGotoLineDialog dlg(App().Frame()->m_hWnd, GotoLineDefault(text, m_edit.m_nPrevPos));
    if (dlg.DoModal() != IDOK) return;
    m_edit.GotoLineCol(dlg.m_lLine - 1, 0);
}

void CQxFileEdit::MatchBrace(bool bSelectTo) {
    long s, e;
    m_edit.GetSel(s, e);
    CBraceMatch m = ::MatchBrace(m_edit.GetText(), s, bSelectTo);
    if (!m.bFound) {
        Alert(MB_ICONASTERISK);
        StatusMessage(IDS_MATCH_BRACE_NOT_FOUND, 5);
        return;
    }
    m_edit.SetSel(m.nSelStart, m.nSelEnd);
}

void CQxFileEdit::OnEditCommand(UINT nID) {
    CQxApp& app = App();
    long s, e;
    m_edit.GetSel(s, e);
    switch (nID) {
    case ID_EDIT_UNDO:
        if (m_edit.SendMessage(EM_CANUNDO))
            m_edit.SendMessage(EM_UNDO);
        else
            Alert(MB_ICONEXCLAMATION);
        break;
    case ID_EDIT_REDO: Alert(MB_ICONEXCLAMATION); break;
    case ID_EDIT_CUT:
        m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
        m_edit.SendMessage(WM_CUT);
        break;
    case ID_EDIT_COPY: m_edit.SendMessage(WM_COPY); break;
    case ID_EDIT_CUT_APPEND:
        m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
        if (CopyAppend()) m_edit.ReplaceSel("");
        break;
    case ID_EDIT_COPY_APPEND: CopyAppend(); break;
    case ID_EDIT_PASTE:
        m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
        m_edit.SendMessage(WM_PASTE);
        break;
    case ID_EDIT_PASTE_FILE: PasteFile(); break;
    case ID_EDIT_UPPER:
    case ID_EDIT_LOWER:
    case ID_EDIT_TOGGLE_CASE:
    case ID_EDIT_CAPITALIZE:
        ApplyChange(ChangeCase(m_edit.GetText(), s, e, static_cast<CaseChange>(nID - ID_EDIT_UPPER)));
        break;
    case ID_EDIT_SHIFT_LEFT: ShiftSelectedLines(m_edit, -app.m_nShiftWidth, app.m_nTabSize); break;
    case ID_EDIT_SHIFT_RIGHT: ShiftSelectedLines(m_edit, app.m_nShiftWidth, app.m_nTabSize); break;
    case ID_EDIT_TRANSPOSE: ApplyChange(Transpose(m_edit.GetText(), s, e)); break;
    case ID_EDIT_JOIN_LINES: {
        CTextChange change = JoinLines(m_edit.GetText(), s, e);
        CWaitCursor wait;
        ApplyChange(change);
        break;
    }
    case ID_SEARCH_GOTO_BOOKMARK:
    case ID_SEARCH_SET_BOOKMARK: ShowMessage(nullptr, MB_OK | MB_ICONEXCLAMATION, IDS_UNIMPLEMENTED); break;
    case ID_SEARCH_GOTO_LINE: GotoLine(); break;
    case ID_SEARCH_MATCH_BRACE: MatchBrace(false); break;
    case ID_SEARCH_SELECT_BRACE: MatchBrace(true); break;
    default:
        if (nID >= ID_EDIT_WORD_FIRST && nID <= ID_EDIT_WORD_LAST) {
            unsigned n = nID - ID_EDIT_WORD_FIRST;
            CTextSel sel = MoveByWord(m_edit.GetText(), s, e, static_cast<WordMove>(n / 2), (n & 1) != 0);
            m_edit.SetSel(sel.nStart, sel.nEnd);
        }
        break;
    }
}

void CQxFileEdit::OnUpdateEditCommand(CCmdUI* pUI) {
    bool bReadOnly = (m_nFlags & CHILD_READ_ONLY) != 0;
    long s, e;
    m_edit.GetSel(s, e);
    bool bSel = s != e;
    bool bEmpty = ::GetWindowTextLengthA(m_edit.m_hWnd) == 0;
    switch (pUI->m_nID) {
    case ID_EDIT_UNDO: pUI->Enable(m_edit.SendMessage(EM_CANUNDO) != 0); break;
    case ID_EDIT_PASTE_FILE:
    case ID_EDIT_SHIFT_RIGHT: pUI->Enable(!bReadOnly); break;
    case ID_EDIT_COPY:
    case ID_EDIT_COPY_APPEND: pUI->Enable(bSel); break;
    case ID_EDIT_CUT:
    case ID_EDIT_CUT_APPEND:
    case ID_EDIT_CAPITALIZE: pUI->Enable(bSel && !bReadOnly); break;
    case ID_EDIT_TRANSPOSE: pUI->Enable(!bReadOnly && !bSel); break;
    case ID_EDIT_SHIFT_LEFT:
    case ID_EDIT_UPPER:
    case ID_EDIT_LOWER:
    case ID_EDIT_TOGGLE_CASE: pUI->Enable(!bReadOnly && !bEmpty); break;
    case ID_EDIT_PASTE: pUI->Enable(!bReadOnly && ::IsClipboardFormatAvailable(CF_TEXT)); break;
    default: break; // Join Lines, word movement, bookmarks, Goto Line and Match Brace are always there
    }
}
