// The file edit window.
#include "edit/fileedit.h"
#include "edit/editctrl.h"
#include "core/fileref.h"
#include "core/messages.h"
#include "resources/resource.h"
#include "text/editlogic.h"
#include "text/syntaxscheme.h"
#include "ui/fileio.h"

#include <vector>

namespace {
// Only NewUntitled increments it and nothing decrements it, so a closed untitled window's number
// is not given out again in the same run.
int g_nUntitled = 0; // untitled windows of this run: File1, File2, ...
// A file without a byte beyond ASCII opens in the code page: it then saves exactly as it always did,
// and a character typed into it is what the tools of the code page expect.
constexpr TextEncoding ASCII_FILE_ENCODING = ENCODING_ANSI;
} // namespace

// A non-empty path clears CHILD_UNTITLED and fills m_strDirectory; an empty path leaves both as
// CQxTextWindow set them.
CQxFileEdit::CQxFileEdit(CWinHost& host, unsigned nOptions, std::string strPath)
    : CQxTextWindow(host, nOptions), m_strPath(std::move(strPath)) {
    m_nFlags |= CHILD_FILE_WINDOW;
    if (!m_strPath.empty()) {
        m_nFlags &= ~CHILD_UNTITLED;
        TakeDirectoryOfPath();
    }
}

// The order matters: the child and its edit control must exist before ApplyColouring can reach the
// control's handle, and the colours are set before Load fills in the text.
CQxFileEdit* CQxFileEdit::Open(CWinHost& host, const std::string& strPath, unsigned nOptions) {
    auto* pWnd = new CQxFileEdit(host, nOptions, strPath);
    if (!pWnd->CreateChild(strPath)) return nullptr;
    pWnd->ApplyColouring();
    // Load returns false both when the user refused and when the file went to a read-only view
    // instead, so either way this window is taken down again.
    if (!pWnd->Load(true)) {
        pWnd->MDIDestroy();
        return nullptr;
    }
    // Read after the load, so CheckFile offers a reload only for writes made after this point.
    pWnd->m_fileTime = GetFileTime(strPath);
    pWnd->ShowFileStatistics();
    return pWnd;
}

CQxFileEdit* CQxFileEdit::NewUntitled(CWinHost& host) {
    auto* pWnd = new CQxFileEdit(host, DefaultOptions(host.Settings(), false, false));
    // The counter is incremented before use, so the first untitled window gets suffix 1, the
    // second 2, and so on.
    std::string title = host.ResString(IDS_UNTITLED) + std::to_string(++g_nUntitled);
    return pWnd->CreateChild(title) ? pWnd : nullptr;
}

std::string CQxFileEdit::GetTitle() const { return m_strPath.empty() ? CQxChild::GetTitle() : m_strPath; }

// nAsked is set only when reopening in a chosen encoding; otherwise the encoding is detected.
// Example: a file starting with the UTF-8 mark and asked as ENCODING_UTF8 becomes
// ENCODING_UTF8_BOM with the mark cut off, while asked as ENCODING_ANSI it keeps the mark as text.
bool CQxFileEdit::Load(bool bAddRecent, std::optional<TextEncoding> nAsked) {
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
    // The mark is no text: it goes back in front when the window is saved.
    TextEncoding nEncoding = DetectEncoding(text, ASCII_FILE_ENCODING);
    // Asked for the code page, a mark is three characters of the text like any others.
    if (nAsked) nEncoding = *nAsked == ENCODING_ANSI ? ENCODING_ANSI : text.starts_with(UTF8_BOM) ? ENCODING_UTF8_BOM : ENCODING_UTF8;
    if (nEncoding == ENCODING_UTF8_BOM) text.erase(0, UTF8_BOM.size());
    SetEncoding(nEncoding);
    ::SetWindowTextA(m_edit.m_hWnd, text.c_str());
    // Clearing the modify flag and the undo history makes a freshly loaded or reloaded text clean,
    // and Undo cannot step back into the previous text.
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
    SetModified(false);
    if (bAddRecent) m_host.AddRecentFile(m_strPath);
    return true;
}

// The path, line-end format and modified state are copied first so that a failed write can put
// them back; the chosen encoding lives only in nEncoding and does not change m_nEncoding.
bool CQxFileEdit::Save(bool bAsNew) {
    std::string oldPath = m_strPath;
    LineEndFormat oldFormat = m_nLineEnds;
    bool bWasModified = IsModified();
    TextEncoding nEncoding = m_nEncoding;
    if (bAsNew || m_strPath.empty()) {
        // The Save As dialog: the name without its directory, and the window's line-end format.
        std::string proposed =
            m_strPath.empty() ? CQxChild::GetTitle() : m_strPath.substr(m_strPath.find_last_of('\\') + 1);
        std::string path;
        // A cancelled dialog returns here before m_strPath is touched.
        if (!AskSaveName(proposed, m_strPath, m_nLineEnds, path, &nEncoding)) return false;
        m_strPath = path;
        // Without this, an unchanged window would be skipped by the IsModified test below and Save
        // As would write nothing.
        m_nFlags |= CHILD_MODIFIED; // written even when unchanged
    }
    // A plain Save of an unchanged named window succeeds without writing.
    if (!IsModified()) return true;
    if (!WriteText(m_strPath, m_nLineEnds, nEncoding)) {
        m_strPath = oldPath;
        m_nLineEnds = oldFormat;
        SetModified(bWasModified); // a failed Save As leaves a clean window clean
        return false;
    }
    // Only a new name changes the untitled flag, the directory, the title and the language.
    if (m_strPath != oldPath) {
        m_nFlags &= ~CHILD_UNTITLED;
        TakeDirectoryOfPath();
        m_host.Files().ChangeDirectory(m_strDirectory);
        UpdateDisplayedTitle(::IsIconic(m_hWnd) != 0);
        ApplyColouring(); // a new name may be another language
    }
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    SetModified(false);
    m_host.AddRecentFile(m_strPath);
    m_fileTime = GetFileTime(m_strPath);
    ShowFileStatistics();
    return true;
}

// Returns true when the caller may go on: nothing to save, the user chose No, or the save
// succeeded; Cancel or a failed save gives false. With FLAG_AUTO_SAVE set, or nPromptId 0, it
// saves without asking.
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
    // Drops a trailing backslash except on a drive root: "C:\src\" becomes "C:\src", but "C:\"
    // stays, its size being 3.
    if (m_strDirectory.size() > 3 && m_strDirectory.back() == '\\') m_strDirectory.pop_back();
}

// Only named windows are checked; a result of zero or less from IsNewerThan counts as not newer.
void CQxFileEdit::CheckFile() {
    if ((m_nFlags & CHILD_UNTITLED) || m_strPath.empty()) return;
    if (IsNewerThan(m_strPath, m_fileTime) <= 0) return;
    // A window with unsaved changes says they will be lost.
    UINT nQuestion = IsModified() ? IDS_RELOAD_MODIFIED : IDS_RELOAD;
    if (m_host.Ask(MB_YESNO | MB_ICONQUESTION, nQuestion, m_strPath.c_str()) != IDYES) return;
    std::int32_t lLine, nCol;
    // The caret's line and column are taken before the reload and restored after it, so the user
    // stays where they were.
    m_edit.GetCaretLineCol(lLine, nCol);
    // A failed reload leaves the window and its text as they were.
    if (!Load(false)) return;
    m_fileTime = GetFileTime(m_strPath);
    m_edit.GotoLineCol(lLine, nCol);
    ShowFileStatistics();
}

// The table is static, built once; IDs not in it go on to CQxTextWindow.
bool CQxFileEdit::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CQxFileEdit>;
    // One row a command; rows marked true run even when greyed, since their handler gives the alert.
    static const E commands[] = {
        {ID_FILE_SAVE, ID_FILE_SAVE, &CQxFileEdit::OnSave, &CQxFileEdit::OnUpdateSave, true},
        {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, &CQxFileEdit::OnSaveAs, nullptr},
        {ID_FILE_REOPEN_ENCODING, ID_FILE_REOPEN_ENCODING, &CQxFileEdit::OnReopenEncoding, &CQxFileEdit::OnUpdateReopenEncoding},
        {ID_OPT_OVERTYPE, ID_OPT_OVERTYPE, &CQxFileEdit::OnOvertype, &CQxFileEdit::OnUpdateOvertype},
        {ID_OPT_MAINTAIN_INDENT, ID_OPT_MAINTAIN_INDENT, &CQxFileEdit::OnIndentMode, &CQxFileEdit::OnUpdateIndentMode},
        {ID_OPT_BLOCK_INDENT, ID_OPT_BLOCK_INDENT, &CQxFileEdit::OnIndentMode, &CQxFileEdit::OnUpdateIndentMode},
        {ID_OPT_READ_ONLY, ID_OPT_READ_ONLY, &CQxFileEdit::OnReadOnly, &CQxFileEdit::OnUpdateReadOnly},
        {ID_OPT_MARK_CLEAN, ID_OPT_MARK_CLEAN, &CQxFileEdit::OnMarkClean, &CQxFileEdit::OnUpdateMarkClean},
        {ID_EDIT_UNDO, ID_EDIT_UNDO, &CQxFileEdit::OnUndo, &CQxFileEdit::OnUpdateUndo, true},
        {ID_EDIT_REDO, ID_EDIT_REDO, &CQxFileEdit::OnRedo, &CQxFileEdit::OnUpdateRedo, true},
        {ID_EDIT_CUT, ID_EDIT_CUT, &CQxFileEdit::OnCut, &CQxFileEdit::OnUpdateCutAppend},
        {ID_EDIT_CUT_APPEND, ID_EDIT_CUT_APPEND, &CQxFileEdit::OnCut, &CQxFileEdit::OnUpdateCutAppend},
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
    };
    return DispatchCommand(this, commands, nID, pUI) || CQxTextWindow::OnCmdMsg(nID, pUI);
}

// Save is greyed for untitled windows, yet its row runs when greyed, so OnSave still handles that
// case.
void CQxFileEdit::OnUpdateSave(CCmdUI* pUI) { pUI->Enable(IsModified() && !(m_nFlags & CHILD_UNTITLED)); }

// An unmodified window gets only the alert; an untitled one has an empty path, so Save(false)
// opens the Save As dialog.
void CQxFileEdit::OnSave(UINT) {
    if (IsModified())
        Save(false);
    else
        Alert(MB_ICONEXCLAMATION);
}

void CQxFileEdit::OnSaveAs(UINT) { Save(true); }

void CQxFileEdit::OnUpdateReopenEncoding(CCmdUI* pUI) { pUI->Enable(!(m_nFlags & CHILD_UNTITLED) && !m_strPath.empty()); }

// Flips the reading: a UTF-8 window (with or without mark) is reread as the code page, a code-page
// window as UTF-8, which Load turns into ENCODING_UTF8_BOM when the file starts with the mark.
void CQxFileEdit::OnReopenEncoding(UINT) {
    if (IsModified() &&
        m_host.Ask(MB_YESNO | MB_ICONQUESTION, IDS_REOPEN_ENCODING_MODIFIED, GetTitle().c_str()) != IDYES)
        return;
    std::int32_t lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    // A failed read leaves the window as it was.
    if (!Load(false, IsUtf8Encoding(m_nEncoding) ? ENCODING_ANSI : ENCODING_UTF8)) return;
    m_fileTime = GetFileTime(m_strPath);
    // Only the line is kept; the column is set to 0, since the same column need not fall on the
    // same character once the bytes are read in the other encoding.
    m_edit.GotoLineCol(lLine, 0);
}

void CQxFileEdit::OnUpdateOvertype(CCmdUI* pUI) { pUI->SetCheck(!(m_nFlags & CHILD_OVERTYPE)); }

// The flag and the status bar switch are kept in step on each toggle.
void CQxFileEdit::OnOvertype(UINT) {
    m_nFlags ^= CHILD_OVERTYPE;
    m_host.SetStatusSwitch(CWinHost::SWITCH_OVERTYPE, (m_nFlags & CHILD_OVERTYPE) != 0);
}

void CQxFileEdit::OnUpdateIndentMode(CCmdUI* pUI) {
    // One handler serves both rows, picking the flag by the row's command ID.
    pUI->SetCheck((m_nFlags & (pUI->m_nID == ID_OPT_BLOCK_INDENT ? CHILD_BLOCK_INDENT : CHILD_MAINTAIN_INDENT)) != 0);
}

// Block indent always implies maintain indent: turning maintain off clears block, and turning
// block on sets maintain. The host gets 0 for none, 1 for maintain, 2 for block; turning block off
// leaves 1.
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

void CQxFileEdit::ApplyColouring() {
    const CSyntaxSettings& s = m_host.Settings().m_syntax;
    // The language comes from the file name, which is why Save re-runs this after a rename.
    SetEditColouring(m_edit.GetSafeHwnd(), LanguageForFile(s, m_strPath), s);
}

void CQxFileEdit::OnUpdateReadOnly(CCmdUI* pUI) { pUI->SetCheck((m_nFlags & CHILD_READ_ONLY) != 0); }

void CQxFileEdit::OnReadOnly(UINT) {
    m_nFlags ^= CHILD_READ_ONLY;
    // The window's flag and the control's read-only state are changed together so they never
    // disagree.
    m_edit.SendMessage(EM_SETREADONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
    m_host.SetStatusSwitch(CWinHost::SWITCH_READ_ONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
}

// Mark Clean is offered only for a modified window that is not read-only.
void CQxFileEdit::OnUpdateMarkClean(CCmdUI* pUI) { pUI->Enable(IsModified() && !(m_nFlags & CHILD_READ_ONLY)); }

// Two private messages are handled here; every other message goes to CQxTextWindow.
LRESULT CQxFileEdit::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == UM_CHECKFILE) {
        CheckFile();
        return 0;
    }
    if (nMsg == UM_COLOURSCHANGED) {
        ApplyColouring();
        return 0;
    }
    return CQxTextWindow::WindowProc(nMsg, wParam, lParam);
}
