// The file edit window.
#include "edit/fileedit.h"
#include "core/fileref.h"
#include "core/messages.h"
#include "print/printer.h"
#include "resources/resource.h"
#include "text/editlogic.h"
#include "ui/filedlg.h"
#include "ui/fileio.h"
#include "ui/helplookup.h"
#include "ui/helpwin.h"

#include <vector>

namespace {
const int MARGIN = 8; // the strip left of the control where clicks select lines
int g_nUntitled = 0;  // untitled windows of this run: File1, File2, ...
} // namespace

CQxFileEdit::CQxFileEdit(CWinHost& host, unsigned nOptions, std::string strPath)
    : CQxChild(host, nOptions), m_edit(*this), m_strPath(std::move(strPath)) {
    m_nFlags |= CHILD_FILE_WINDOW;
    if (!m_strPath.empty()) {
        m_nFlags &= ~CHILD_UNTITLED;
        TakeDirectoryOfPath();
    }
}

CQxFileEdit* CQxFileEdit::Open(CWinHost& host, const std::string& strPath, unsigned nOptions) {
    auto* pWnd = new CQxFileEdit(host, nOptions, strPath);
    if (!pWnd->CreateChild(strPath)) return nullptr;
    if (!pWnd->Load(true)) {
        pWnd->MDIDestroy();
        return nullptr;
    }
    pWnd->m_fileTime = GetFileTime(strPath);
    pWnd->ShowFileStatistics();
    return pWnd;
}

CQxFileEdit* CQxFileEdit::NewUntitled(CWinHost& host) {
    auto* pWnd = new CQxFileEdit(host, DefaultOptions(host.Settings(), false, false));
    std::string title = host.ResString(IDS_UNTITLED) + std::to_string(++g_nUntitled);
    return pWnd->CreateChild(title) ? pWnd : nullptr;
}

std::string CQxFileEdit::GetTitle() const { return m_strPath.empty() ? CQxChild::GetTitle() : m_strPath; }

bool CQxFileEdit::Load(bool bAddRecent) {
    std::string text;
    LineEndFormat format = LINEEND_DOS;
    switch (LoadText(m_host, m_strPath, EDIT_LIMIT, text, format)) {
    case LoadOutcome::edit: break;
    case LoadOutcome::view: { // too large to edit: the user asked to see it in a read-only view
        COpenRequest req = COpenRequest::File(m_strPath, OpenMode::readOnly);
        req.m_nOptions = (m_nFlags & CHILD_OPTION_MASK) | CHILD_READ_ONLY;
        req.m_bBeside = true; // this window shows the file already
        m_host.OpenFile(req);
        return false;
    }
    case LoadOutcome::refused: return false;
    }
    m_nLineEnds = format;
    ::SetWindowTextA(m_edit.m_hWnd, text.c_str());
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
    SetModified(false);
    if (bAddRecent) m_host.AddRecentFile(m_strPath);
    return true;
}

void CQxFileEdit::SetModified(bool bModified) {
    if (bModified)
        m_nFlags |= CHILD_MODIFIED;
    else
        m_nFlags &= ~CHILD_MODIFIED;
    if (IsActive()) m_host.SetStatusSwitch(CWinHost::SWITCH_MODIFIED, bModified);
}

bool CQxFileEdit::IsActive() const { return m_host.Frame().GetActiveChildHandle() == m_hWnd; }

void CQxFileEdit::ShowFileStatistics() {
    std::string text = m_host.Format(IDS_FILE_STATISTICS, GetTitle().c_str(),
                                     static_cast<long long>(::GetWindowTextLengthA(m_edit.m_hWnd)),
                                     static_cast<long long>(m_edit.LineCount()));
    m_host.StatusText(text, 5);
}

bool CQxFileEdit::Save(bool bAsNew) {
    std::string oldPath = m_strPath;
    LineEndFormat oldFormat = m_nLineEnds;
    bool bWasModified = IsModified();
    if (bAsNew || m_strPath.empty()) {
        // The Save As dialog: the name without its directory, and the window's line-end format.
        std::string proposed =
            m_strPath.empty() ? CQxChild::GetTitle() : m_strPath.substr(m_strPath.find_last_of('\\') + 1);
        CQxFileDialog dlg(m_host, false, "", proposed.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
        dlg.SetFileFormat(m_nLineEnds);
        dlg.SetInitialDir(m_strDirectory);
        if (dlg.DoModal() != IDOK) {
            m_host.RecentFilesChanged();
            return false;
        }
        if (dlg.m_nFileFormat >= LINEEND_DOS && dlg.m_nFileFormat <= LINEEND_MAC)
            m_nLineEnds = static_cast<LineEndFormat>(dlg.m_nFileFormat);
        const std::string& file = dlg.GetFileText();
        std::string path;
        m_host.FullPath(file, path);
        if (path != m_strPath && FindFileWindow(m_host, path)) {
            m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_OPEN_ELSEWHERE, path.c_str());
            m_nLineEnds = oldFormat;
            return false;
        }
        m_strPath = path;
        m_nFlags |= CHILD_MODIFIED; // written even when unchanged
    }
    if (!IsModified()) return true;
    try {
        std::string data = FromControlText(m_edit.GetText(), m_nLineEnds);
        CSaveResult saved = WriteFileSafely(m_strPath, data, (m_host.Settings().m_lFlags & FLAG_MAKE_BAK) != 0);
        if (saved.BackupFailed()) m_host.ReportFileError(saved.strBackup, saved.backupCause, MB_ICONEXCLAMATION);
    } catch (const CFileException& e) {
        m_host.ReportFileError(m_strPath, e.m_cause);
        m_strPath = oldPath;
        m_nLineEnds = oldFormat;
        SetModified(bWasModified); // a failed Save As leaves a clean window clean
        return false;
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert(); // nothing was written: the old file stands
        m_strPath = oldPath;
        m_nLineEnds = oldFormat;
        SetModified(bWasModified);
        return false;
    }
    if (m_strPath != oldPath) {
        m_nFlags &= ~CHILD_UNTITLED;
        TakeDirectoryOfPath();
        m_host.Files().ChangeDirectory(m_strDirectory);
        UpdateDisplayedTitle(::IsIconic(m_hWnd) != 0);
    }
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    SetModified(false);
    m_host.AddRecentFile(m_strPath);
    m_fileTime = GetFileTime(m_strPath);
    ShowFileStatistics();
    return true;
}

bool CQxFileEdit::SaveModified(UINT nPromptId) {
    if (!IsModified()) return true;
    if (!(m_host.Settings().m_lFlags & FLAG_AUTO_SAVE) && nPromptId) {
        switch (m_host.Ask(MB_YESNOCANCEL | MB_ICONQUESTION, nPromptId, GetTitle().c_str())) {
        case IDYES: break;
        case IDNO: return true;
        default: return false;
        }
    }
    return Save(false);
}

void CQxFileEdit::TakeDirectoryOfPath() {
    DirectoryOf(m_strPath, m_strDirectory);
    if (m_strDirectory.size() > 3 && m_strDirectory.back() == '\\') m_strDirectory.pop_back();
}

void CQxFileEdit::ShowScrollBars() {
    // The control carries the scroll bars; the window around it has none.
    ::ShowScrollBar(m_edit.m_hWnd, SB_HORZ, (m_nFlags & CHILD_HSCROLL) != 0);
    ::ShowScrollBar(m_edit.m_hWnd, SB_VERT, (m_nFlags & CHILD_VSCROLL) != 0);
}

void CQxFileEdit::CheckFile() {
    if ((m_nFlags & CHILD_UNTITLED) || m_strPath.empty()) return;
    if (IsNewerThan(m_strPath, m_fileTime) <= 0) return;
    // A window with unsaved changes says they will be lost.
    UINT nQuestion = IsModified() ? IDS_RELOAD_MODIFIED : IDS_RELOAD;
    if (m_host.Ask(MB_YESNO | MB_ICONQUESTION, nQuestion, m_strPath.c_str()) != IDYES) return;
    long lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    // A failed reload leaves the window and its text as they were.
    if (!Load(false)) return;
    m_fileTime = GetFileTime(m_strPath);
    m_edit.GotoLineCol(lLine, nCol);
    ShowFileStatistics();
}

void CQxFileEdit::ContextHelp(UINT nID) {
    long lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    std::string line = m_edit.GetLine(lLine);
    if (nID == ID_HELP_AT_CARET)
        ContextHelpOnLine(m_host, m_strDirectory, line, nCol);
    else
        HelpOnCaretWord(m_host, nID == ID_HELP_SDK ? HELP_SOURCE_SDK : HELP_SOURCE_ENV, line, nCol);
}

bool CQxFileEdit::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CQxFileEdit>;
    // One row a command; rows marked true run even when greyed, since their handler gives the alert.
    static const E commands[] = {
        {ID_FILE_SAVE, ID_FILE_SAVE, &CQxFileEdit::OnSave, &CQxFileEdit::OnUpdateSave, true},
        {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, &CQxFileEdit::OnSaveAs, nullptr},
        {ID_FILE_PRINT, ID_FILE_PRINT, &CQxFileEdit::OnPrint, nullptr},
        {ID_HELP_FILE_STATS, ID_HELP_FILE_STATS, &CQxFileEdit::OnFileStats, nullptr},
        {ID_HELP_AT_CARET, ID_HELP_AT_CARET, &CQxFileEdit::OnHelpAtCaret, nullptr},
        {ID_HELP_SDK, ID_HELP_ENVIRONMENT, &CQxFileEdit::OnHelpAtCaret, nullptr},
        {ID_OPT_OVERTYPE, ID_OPT_OVERTYPE, &CQxFileEdit::OnOvertype, &CQxFileEdit::OnUpdateOvertype},
        {ID_OPT_MAINTAIN_INDENT, ID_OPT_MAINTAIN_INDENT, &CQxFileEdit::OnIndentMode, &CQxFileEdit::OnUpdateIndentMode},
        {ID_OPT_BLOCK_INDENT, ID_OPT_BLOCK_INDENT, &CQxFileEdit::OnIndentMode, &CQxFileEdit::OnUpdateIndentMode},
        {ID_OPT_READ_ONLY, ID_OPT_READ_ONLY, &CQxFileEdit::OnReadOnly, &CQxFileEdit::OnUpdateReadOnly},
        {ID_OPT_MARK_CLEAN, ID_OPT_MARK_CLEAN, &CQxFileEdit::OnMarkClean, &CQxFileEdit::OnUpdateMarkClean},
        {ID_OPT_HSCROLL, ID_OPT_HSCROLL, &CQxFileEdit::OnHScroll, &CQxFileEdit::OnUpdateToggleScroll},
        {ID_EDIT_UNDO, ID_EDIT_UNDO, &CQxFileEdit::OnUndo, &CQxFileEdit::OnUpdateUndo, true},
        {ID_EDIT_REDO, ID_EDIT_REDO, &CQxFileEdit::OnRedo, nullptr},
        {ID_EDIT_CUT, ID_EDIT_CUT, &CQxFileEdit::OnClipboard, &CQxFileEdit::OnUpdateCutAppend},
        {ID_EDIT_COPY, ID_EDIT_COPY, &CQxFileEdit::OnClipboard, &CQxFileEdit::OnUpdateNeedsSelection},
        {ID_EDIT_CUT_APPEND, ID_EDIT_CUT_APPEND, &CQxFileEdit::OnClipboard, &CQxFileEdit::OnUpdateCutAppend},
        {ID_EDIT_COPY_APPEND, ID_EDIT_COPY_APPEND, &CQxFileEdit::OnClipboard, &CQxFileEdit::OnUpdateNeedsSelection,
         true},
        {ID_EDIT_PASTE, ID_EDIT_PASTE, &CQxFileEdit::OnPaste, &CQxFileEdit::OnUpdatePaste},
        {ID_EDIT_PASTE_FILE, ID_EDIT_PASTE_FILE, &CQxFileEdit::OnPasteFile, &CQxFileEdit::OnUpdateWritable},
        {ID_EDIT_UPPER, ID_EDIT_UPPER, &CQxFileEdit::OnChangeCase, &CQxFileEdit::OnUpdateWritableText},
        {ID_EDIT_LOWER, ID_EDIT_LOWER, &CQxFileEdit::OnChangeCase, &CQxFileEdit::OnUpdateWritableText},
        {ID_EDIT_TOGGLE_CASE, ID_EDIT_TOGGLE_CASE, &CQxFileEdit::OnChangeCase, &CQxFileEdit::OnUpdateWritableText},
        {ID_EDIT_CAPITALIZE, ID_EDIT_CAPITALIZE, &CQxFileEdit::OnChangeCase, &CQxFileEdit::OnUpdateWritableText},
        {ID_EDIT_SHIFT_LEFT, ID_EDIT_SHIFT_LEFT, &CQxFileEdit::OnShift, &CQxFileEdit::OnUpdateWritableText},
        {ID_EDIT_SHIFT_RIGHT, ID_EDIT_SHIFT_RIGHT, &CQxFileEdit::OnShift, &CQxFileEdit::OnUpdateWritable},
        {ID_EDIT_TRANSPOSE, ID_EDIT_TRANSPOSE, &CQxFileEdit::OnTranspose, &CQxFileEdit::OnUpdateTranspose, true},
        {ID_EDIT_JOIN_LINES, ID_EDIT_JOIN_LINES, &CQxFileEdit::OnJoinLines, nullptr},
        {ID_EDIT_WORD_FIRST, ID_EDIT_WORD_LAST, &CQxFileEdit::OnWordMove, nullptr}, // eight word movements
        {ID_SEARCH_GOTO_BOOKMARK, ID_SEARCH_GOTO_BOOKMARK, &CQxFileEdit::OnBookmark, nullptr},
        {ID_SEARCH_SET_BOOKMARK, ID_SEARCH_SET_BOOKMARK, &CQxFileEdit::OnBookmark, nullptr},
        {ID_SEARCH_GOTO_LINE, ID_SEARCH_GOTO_LINE, &CQxFileEdit::OnGotoLine, nullptr},
        {ID_SEARCH_MATCH_BRACE, ID_SEARCH_MATCH_BRACE, &CQxFileEdit::OnMatchBrace, nullptr},
        {ID_SEARCH_SELECT_BRACE, ID_SEARCH_SELECT_BRACE, &CQxFileEdit::OnMatchBrace, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI) || CQxChild::OnCmdMsg(nID, pUI);
}

void CQxFileEdit::OnUpdateSave(CCmdUI* pUI) { pUI->Enable(IsModified() && !(m_nFlags & CHILD_UNTITLED)); }

void CQxFileEdit::OnSave(UINT) {
    if (IsModified())
        Save(false);
    else
        Alert(MB_ICONEXCLAMATION);
}

void CQxFileEdit::OnSaveAs(UINT) { Save(true); }
void CQxFileEdit::OnPrint(UINT) { m_host.PrintSetup().PrintEditText(m_edit.m_hWnd, GetTitle(), true); }
void CQxFileEdit::OnFileStats(UINT) { ShowFileStatistics(); }
void CQxFileEdit::OnHelpAtCaret(UINT nID) { ContextHelp(nID); }

void CQxFileEdit::OnUpdateOvertype(CCmdUI* pUI) { pUI->SetCheck(!(m_nFlags & CHILD_OVERTYPE)); }

void CQxFileEdit::OnOvertype(UINT) {
    m_nFlags ^= CHILD_OVERTYPE;
    m_host.SetStatusSwitch(CWinHost::SWITCH_OVERTYPE, (m_nFlags & CHILD_OVERTYPE) != 0);
}

void CQxFileEdit::OnUpdateIndentMode(CCmdUI* pUI) {
    pUI->SetCheck((m_nFlags & (pUI->m_nID == ID_OPT_BLOCK_INDENT ? CHILD_BLOCK_INDENT : CHILD_MAINTAIN_INDENT)) != 0);
}

void CQxFileEdit::OnIndentMode(UINT nID) {
    if (nID == ID_OPT_MAINTAIN_INDENT) {
        m_nFlags ^= CHILD_MAINTAIN_INDENT;
        if (!(m_nFlags & CHILD_MAINTAIN_INDENT)) m_nFlags &= ~CHILD_BLOCK_INDENT;
        m_host.SetIndentSelection((m_nFlags & CHILD_MAINTAIN_INDENT) ? 1 : 0);
    } else {
        m_nFlags ^= CHILD_BLOCK_INDENT;
        if (m_nFlags & CHILD_BLOCK_INDENT) m_nFlags |= CHILD_MAINTAIN_INDENT;
        m_host.SetIndentSelection((m_nFlags & CHILD_BLOCK_INDENT) ? 2 : 1);
    }
}

void CQxFileEdit::OnUpdateReadOnly(CCmdUI* pUI) { pUI->SetCheck((m_nFlags & CHILD_READ_ONLY) != 0); }

void CQxFileEdit::OnReadOnly(UINT) {
    m_nFlags ^= CHILD_READ_ONLY;
    m_edit.SendMessage(EM_SETREADONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
    m_host.SetStatusSwitch(CWinHost::SWITCH_READ_ONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
}

void CQxFileEdit::OnUpdateMarkClean(CCmdUI* pUI) { pUI->Enable(IsModified() && !(m_nFlags & CHILD_READ_ONLY)); }

void CQxFileEdit::OnMarkClean(UINT) {
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    SetModified(false);
}

void CQxFileEdit::OnHScroll(UINT nID) {
    if (m_nFlags & CHILD_HSCROLL) {
        OnToggleScroll(nID);
        return;
    }
    // The new bar covers the bottom line: keep a caret standing there in view.
    long lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    RECT rc;
    ::GetClientRect(m_edit.m_hWnd, &rc);
    long first = static_cast<long>(m_edit.SendMessage(EM_GETFIRSTVISIBLELINE));
    long visible = m_edit.m_nLineHeight > 0 ? rc.bottom / m_edit.m_nLineHeight : 0;
    bool bOnLastLine = visible > 0 && lLine == first + visible - 1;
    OnToggleScroll(nID);
    if (bOnLastLine) m_edit.PostMessage(EM_LINESCROLL, 0, 1);
}

LRESULT CQxFileEdit::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE:
        if (!m_edit.Create(m_hWnd, (m_nFlags & CHILD_HSCROLL) != 0, (m_nFlags & CHILD_VSCROLL) != 0)) return -1;
        SendMessage(UM_FONTCHANGED, 0, 0);
        m_edit.SendMessage(EM_SETLIMITTEXT, 0);
        m_edit.SendMessage(EM_SETREADONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            ::MoveWindow(m_edit.m_hWnd, MARGIN, 0, std::max(0, LOWORD(lParam) - MARGIN), HIWORD(lParam), TRUE);
        if (!(m_nFlags & CHILD_UNTITLED)) UpdateDisplayedTitle(wParam == SIZE_MINIMIZED);
        break;
    case WM_SETFOCUS: {
        CQxChild::WindowProc(nMsg, wParam, lParam);
        ::SetFocus(m_edit.m_hWnd);
        long lLine, nCol;
        m_edit.GetCaretLineCol(lLine, nCol);
        m_host.SetCaretPosition(lLine + 1, static_cast<int>(nCol + 1));
        return 0;
    }
    case WM_CLOSE:
        if (!SaveModified(IDS_SAVE_BEFORE_CLOSING)) return 0;
        MDIDestroy();
        return 0;
    case WM_QUERYENDSESSION:
        return SaveModified(IDS_SAVE_BEFORE_CLOSING);
    case WM_LBUTTONDOWN: {
        if (wParam & MK_CONTROL) {
            m_edit.SetSel(0, -1);
            return 0;
        }
        // A click in the margin puts the caret at the start of the clicked line.
        POINT pt{MARGIN, static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(m_hWnd, m_edit.m_hWnd, &pt, 1);
        m_edit.SendMessage(WM_LBUTTONDOWN, wParam, MAKELPARAM(pt.x, pt.y));
        m_edit.SendMessage(WM_LBUTTONUP, wParam, MAKELPARAM(pt.x, pt.y));
        ::SetFocus(m_edit.m_hWnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (static_cast<short>(LOWORD(lParam)) <= MARGIN - 1) {
            long lLine, nCol;
            m_edit.GetCaretLineCol(lLine, nCol);
            long start = m_edit.LineIndex(lLine);
            long next = lLine + 1 < m_edit.LineCount() ? m_edit.LineIndex(lLine + 1) : ::GetWindowTextLengthA(m_edit.m_hWnd);
            m_edit.SetSel(start, next);
        }
        return 0;
    case WM_RBUTTONDOWN: {
        MDIActivate();
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(m_hWnd, &pt);
        m_host.TrackEditPopup(pt);
        return 0;
    }
    case UM_CHECKFILE:
        CheckFile();
        return 0;
    case UM_FONTCHANGED:
        if (wParam == 1) {
            LOGFONTA lf{};
            if (::GetObjectA(m_host.ScreenFont(), sizeof lf, &lf)) SetFont(::CreateFontIndirectA(&lf));
        }
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()), TRUE);
        SendMessage(UM_TABSCHANGED, 1, 0);
        return 0;
    case UM_TABSCHANGED: {
        DWORD stop = static_cast<DWORD>(4 * m_host.Settings().m_nTabSize);
        m_edit.SendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        ::InvalidateRect(m_edit.m_hWnd, nullptr, TRUE);
        return 0;
    }
    case UM_GETCARETPOS:
        if (lParam && IsPrivateSend(nMsg, wParam, lParam)) {
            long lLine, nCol;
            m_edit.GetCaretLineCol(lLine, nCol);
            auto* pPos = reinterpret_cast<CCaretPos*>(lParam);
            pPos->m_lLine = lLine + 1;
            pPos->m_nColumn = static_cast<int>(nCol + 1);
        }
        return 0;
    case UM_GOTOPOS:
        m_edit.GotoLineCol(static_cast<long>(lParam) - 1, static_cast<long>(wParam) - 1);
        return 0;
    case UM_WRITEFILE: {
        if (!lParam || !IsPrivateSend(nMsg, wParam, lParam)) return 1;
        std::string name = reinterpret_cast<const char*>(lParam);
        try {
            WriteFileSafely(name, m_edit.GetText(), false);
            return 0;
        } catch (const CFileException& e) {
            m_host.ReportFileError(name, e.m_cause, MB_ICONEXCLAMATION);
            return 1;
        }
    }
    case UM_MARKCLEAN:
        OnMarkClean(ID_OPT_MARK_CLEAN);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_EDIT_CONTROL && reinterpret_cast<HWND>(lParam) == m_edit.m_hWnd) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                if (!IsModified()) SetModified(true);
                return 0;
            case EN_ERRSPACE:
                Alert(MB_ICONHAND);
                m_host.StatusMessage(IDS_OUT_OF_MEMORY, 5);
                return 0;
            case EN_HSCROLL:
                // Only a view the user really scrolled sideways gets the bar; the control also
                // reports scrolling back to the left edge when the text is set.
                if (!(m_nFlags & CHILD_HSCROLL) && ::GetSystemMetrics(SM_MOUSEPRESENT) && m_edit.IsScrolledSideways()) {
                    bool bAllowed = m_edit.m_bHScrollAllowed;
                    m_edit.m_bHScrollAllowed = true;
                    if (bAllowed) {
                        m_nFlags |= CHILD_HSCROLL;
                        ::ShowScrollBar(m_edit.m_hWnd, SB_HORZ, TRUE);
                    }
                }
                return 0;
            case EN_QX_CARETMOVED: {
                long lLine, nCol;
                m_edit.GetCaretLineCol(lLine, nCol);
                m_host.SetCaretPosition(lLine + 1, static_cast<int>(nCol + 1));
                return 0;
            }
            }
        }
        break;
    }
    return CQxChild::WindowProc(nMsg, wParam, lParam);
}
