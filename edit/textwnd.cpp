// The document window around our edit control.
#include "edit/textwnd.h"
#include "core/messages.h"
#include "framework/clipboard.h"
#include "print/printer.h"
#include "resources/resource.h"
#include "text/editlogic.h"
#include "text/edittext.h"
#include "text/findtext.h"
#include "ui/dlghelp.h"
#include "edit/editctrl.h"
#include "ui/filedlg.h"
#include "ui/fileio.h"
#include "ui/helplookup.h"
#include "ui/helpwin.h"
#include "ui/qxchild.h"

#include <algorithm>
#include <optional>

namespace {
const int MARGIN = 8; // the strip left of the control where clicks select lines

// Start equal to end means there is only a caret, so this holds whichever end of the selection is
// the larger.
bool HasSelection(const CQxEdit& edit) {
    std::int32_t s, e;
    edit.GetSel(s, e);
    return s != e;
}
} // namespace

CQxTextWindow::CQxTextWindow(CWinHost& host, unsigned nOptions) : CQxChild(host, nOptions), m_edit(*this) {}

// The flag lives in m_nFlags, where IsModified reads it. The status bar switch is set only for the
// active window, so a change in a background window does not overwrite what the active one shows.
void CQxTextWindow::SetModified(bool bModified) {
    if (bModified)
        m_nFlags |= CHILD_MODIFIED;
    else
        m_nFlags &= ~CHILD_MODIFIED;
    if (IsActive()) m_host.SetStatusSwitch(CWinHost::SWITCH_MODIFIED, bModified);
}

// A window is active when the frame's active MDI child handle is this window's own handle.
bool CQxTextWindow::IsActive() const { return m_host.Frame().GetActiveChildHandle() == m_hWnd; }

void CQxTextWindow::ShowFileStatistics() {
    // The length comes from GetWindowTextLengthA on the control, so it counts bytes of the
    // control's text rather than characters. The line count comes from EM_GETLINECOUNT.
    std::string text = m_host.Format(IDS_FILE_STATISTICS, GetTitle().c_str(),
                                     static_cast<long long>(::GetWindowTextLengthA(m_edit.m_hWnd)),
                                     static_cast<long long>(m_edit.LineCount()));
    m_host.StatusText(text, 5);
}

void CQxTextWindow::ShowScrollBars() {
    // The control carries the scroll bars; the window around it has none.
    ::ShowScrollBar(m_edit.m_hWnd, SB_HORZ, (m_nFlags & CHILD_HSCROLL) != 0);
    ::ShowScrollBar(m_edit.m_hWnd, SB_VERT, (m_nFlags & CHILD_VSCROLL) != 0);
}

bool CQxTextWindow::AskSaveName(const std::string& strProposed, const std::string& strCurrent,
                                LineEndFormat& nLineEnds, std::string& strPath, TextEncoding* pEncoding) {
    // The dialog opens in the window's directory and already shows the caller's line-end format
    // and, when given, the encoding.
    CQxFileDialog dlg(m_host, false, "", strProposed.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    dlg.SetFileFormat(nLineEnds);
    if (pEncoding) dlg.SetEncoding(*pEncoding);
    dlg.SetInitialDir(m_strDirectory);
    if (dlg.DoModal() != IDOK) {
        // Even on cancel the host is told that the recent files changed, and only then does the
        // method return false.
        m_host.RecentFilesChanged();
        return false;
    }
    std::string path;
    // The name typed in the dialog is made a full path before any comparison, so two spellings of
    // one file compare equal.
    m_host.FullPath(dlg.GetFileText(), path);
    // Choosing the window's own file again is allowed. Any other path that a window already shows
    // is refused with a message, and nothing is changed.
    if (path != strCurrent && FindFileWindow(m_host, path)) {
        m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_OPEN_ELSEWHERE, path.c_str());
        return false;
    }
    // Only a value inside the enum's range is taken back. Otherwise nLineEnds keeps what the
    // caller passed in, and *pEncoding is handled the same way.
    if (dlg.m_nFileFormat >= LINEEND_DOS && dlg.m_nFileFormat <= LINEEND_MAC)
        nLineEnds = static_cast<LineEndFormat>(dlg.m_nFileFormat);
    if (pEncoding && dlg.m_nEncoding >= ENCODING_ANSI && dlg.m_nEncoding <= ENCODING_UTF8_BOM)
        *pEncoding = static_cast<TextEncoding>(dlg.m_nEncoding);
    // strPath is written only on this successful path; every false return leaves it untouched.
    strPath = path;
    return true;
}

void CQxTextWindow::SetEncoding(TextEncoding nEncoding) {
    m_nEncoding = nEncoding;
    // The control is told whether to treat its bytes as UTF-8. Both UTF-8 encodings send true
    // here, because the BOM is added only when the file is written.
    m_edit.SendMessage(EM_SETUTF8, IsUtf8Encoding(nEncoding));
    // The encoding field is shown as 1 + m_nEncoding (EncodingFieldItem), and only the active
    // window updates it.
    if (IsActive()) m_host.SetEncodingField(EncodingFieldItem());
}

bool CQxTextWindow::WriteText(const std::string& strPath, LineEndFormat format, TextEncoding nEncoding,
                              bool bWindowFollows) {
    try {
        std::string text = m_edit.GetText();
        // Bytes are converted only when the save crosses between the code page and UTF-8. Saving
        // ENCODING_UTF8 text as ENCODING_UTF8_BOM needs no conversion; it only gains the BOM.
        bool bConvert = IsUtf8Encoding(nEncoding) != IsUtf8Encoding(m_nEncoding);
        if (bConvert) {
            // Into the code page a character it lacks (or a byte that was no character) becomes
            // "?": never without the user's word.
            bool bLost = false;
            // Code page to UTF-8 cannot lose characters, so only the way back reports bLost.
            text = IsUtf8Encoding(nEncoding) ? Utf8FromAnsi(text) : AnsiFromUtf8(text, &bLost);
            // If the user declines, the method returns before anything is written, so the file on
            // disk is unchanged.
            if (bLost && m_host.Ask(MB_YESNO | MB_ICONEXCLAMATION, IDS_SAVE_LOSES_CHARACTERS, strPath.c_str()) != IDYES)
                return false;
        }
        // Line ends are converted first, and the BOM is put in front afterwards, so the BOM bytes
        // never pass through the line-end conversion.
        std::string data = FromControlText(text, format);
        if (nEncoding == ENCODING_UTF8_BOM) data.insert(0, UTF8_BOM);
        // A backup is made only when the FLAG_MAKE_BAK setting is on.
        CSaveResult saved = WriteFileSafely(strPath, data, (m_host.Settings().m_lFlags & FLAG_MAKE_BAK) != 0);
        // A failed backup is only reported. The main write already succeeded, so the save still
        // returns true.
        if (saved.BackupFailed()) m_host.ReportFileError(saved.strBackup, saved.backupCause, MB_ICONEXCLAMATION);
        // The window takes on the new encoding only when the caller asks and the encoding actually
        // changed.
        if (bWindowFollows && nEncoding != m_nEncoding) {
            // The window now holds what the file holds, in its encoding; the old bytes cannot be undone to.
            SetEncoding(nEncoding);
            if (bConvert) {
                std::int32_t lLine, nCol;
                // The caret is read before SetWindowTextA replaces the text, because replacing the
                // text resets the caret.
                m_edit.GetCaretLineCol(lLine, nCol);
                ::SetWindowTextA(m_edit.m_hWnd, text.c_str());
                // The undo history holds bytes in the old encoding, so it is emptied rather than
                // allowed to undo into the converted text.
                m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
                // Only the caret's line is restored. Converting changes the byte length of
                // characters, so the old byte column would no longer point at the same place;
                // column 0 is used instead.
                m_edit.GotoLineCol(lLine, 0);
            }
        }
        return true;
    } catch (const CFileException& e) {
        // The exception's cause is reported against the target path, and the method falls through
        // to return false.
        m_host.ReportFileError(strPath, e.m_cause);
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert(); // nothing was written: the old file stands
    }
    return false;
}

// ---- find ----

int CQxTextWindow::GetSelectionKind() {
    // An empty selection returns 0 without fetching the whole text. Otherwise the free function
    // classifies the text between the two positions.
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    if (s == e) return 0;
    return ::GetSelectionKind(m_edit.GetText(), s, e);
}

bool CQxTextWindow::SelectionToFindText(CSearchState& state) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    if (s == e) return false;
    std::string text = m_edit.GetText();
    // In UTF-8 the selected bytes are converted first. The positions passed on are then 0 and the
    // converted size, because they refer to picked rather than to the control's text.
    if (IsUtf8Encoding(m_nEncoding)) {
        // The find text is the dialogs' and so in the code page.
        auto first = static_cast<std::size_t>(std::min(s, e)), last = static_cast<std::size_t>(std::max(s, e));
        if (last > text.size()) last = text.size();
        std::string picked = AnsiFromUtf8(std::string_view(text).substr(first, last - first));
        return ::SelectionToFindText(state, picked, 0, static_cast<std::int32_t>(picked.size()));
    }
    // In the code page the control's positions index the text directly.
    return ::SelectionToFindText(state, text, s, e);
}

bool CQxTextWindow::SearchFor(CSearchState& state, bool bInteractive, std::int32_t lStart, std::int32_t lRange) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    std::string text = m_edit.GetText();
    // utf8 lives until this function returns, so it spans the FindInText call. It is made only for
    // UTF-8 text.
    std::optional<CUtf8SearchTexts> utf8;
    if (IsUtf8Encoding(m_nEncoding)) {
        // Folded text keeps every position, so the match found there is the match here.
        bool bFold = !state.m_bMatchCase;
        utf8.emplace(state, bFold);
        // When case is ignored, the text itself is folded before the search.
        if (bFold) text = Utf8Fold(text);
    }
    // The current selection is passed as well, so the search starts relative to it.
    CFindResult r = FindInText(state, m_host, text, s, e, bInteractive, lStart, lRange);
    if (r.nOutcome != FIND_FOUND) return false;
    // The old selection end is kept in m_nPrevPos before the match is selected; GotoLine later
    // uses it for its default line.
    m_edit.m_nPrevPos = e;
    m_edit.SetSel(r.nStart, r.nEnd);
    // Passing -1 makes KeepCaretOffBottom use the line of the new selection's end.
    m_edit.KeepCaretOffBottom(-1);
    return true;
}

// ---- commands ----

bool CQxTextWindow::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CQxTextWindow>;
    // One row a command; rows marked true run even when greyed, since their handler gives the alert.
    static const E commands[] = {
        {ID_FILE_PRINT, ID_FILE_PRINT, &CQxTextWindow::OnPrint, nullptr},
        {ID_HELP_FILE_STATS, ID_HELP_FILE_STATS, &CQxTextWindow::OnFileStats, nullptr},
        {ID_HELP_AT_CARET, ID_HELP_AT_CARET, &CQxTextWindow::OnHelpAtCaret, nullptr},
        {ID_HELP_SDK, ID_HELP_ENVIRONMENT, &CQxTextWindow::OnHelpAtCaret, nullptr},
        {ID_OPT_HSCROLL, ID_OPT_HSCROLL, &CQxTextWindow::OnHScroll, &CQxTextWindow::OnUpdateToggleScroll},
        {ID_EDIT_COPY, ID_EDIT_COPY, &CQxTextWindow::OnCopy, &CQxTextWindow::OnUpdateNeedsSelection},
        {ID_EDIT_COPY_APPEND, ID_EDIT_COPY_APPEND, &CQxTextWindow::OnCopy, &CQxTextWindow::OnUpdateNeedsSelection,
         true},
        {ID_EDIT_WORD_FIRST, ID_EDIT_WORD_LAST, &CQxTextWindow::OnWordMove, nullptr}, // eight word movements
        {ID_SEARCH_GOTO_BOOKMARK, ID_SEARCH_GOTO_BOOKMARK, &CQxTextWindow::OnBookmark, nullptr},
        {ID_SEARCH_SET_BOOKMARK, ID_SEARCH_SET_BOOKMARK, &CQxTextWindow::OnBookmark, nullptr},
        {ID_SEARCH_GOTO_LINE, ID_SEARCH_GOTO_LINE, &CQxTextWindow::OnGotoLine, nullptr},
        {ID_SEARCH_MATCH_BRACE, ID_SEARCH_MATCH_BRACE, &CQxTextWindow::OnMatchBrace, nullptr},
        {ID_SEARCH_SELECT_BRACE, ID_SEARCH_SELECT_BRACE, &CQxTextWindow::OnMatchBrace, nullptr},
    };
    // Rows in the table are tried first. An ID that no row handles goes to CQxChild.
    return DispatchCommand(this, commands, nID, pUI) || CQxChild::OnCmdMsg(nID, pUI);
}

bool CQxTextWindow::CopyAppend() {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    if (s == e) {
        Alert(0xFFFFFFFF);
        return false;
    }
    CClipboard clip(m_hWnd);
    // If the clipboard cannot be opened, the method returns false without an alert.
    if (!clip) return false;
    bool ok = false;
    try {
        // Joined as Unicode, so neither the clipboard's characters nor the window's are squeezed into
        // the code page on the way.
        std::u16string joined = OpenClipboardUnicode();
        std::string text = m_edit.GetText();
        std::string_view selected =
            std::string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
        // The selected bytes become UTF-16 according to the window's encoding and are appended
        // after the clipboard's current text.
        joined += IsUtf8Encoding(m_nEncoding) ? Utf16FromUtf8(selected) : UnicodeFromAnsi(selected);
        ok = SetOpenClipboardUnicode(joined);
        // A failed write of the clipboard is reported as a memory alert.
        if (!ok) m_host.MemoryAlert();
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
    return ok;
}

void CQxTextWindow::GotoLine() {
    std::string text = m_edit.GetText();
    // The dialog's default line is derived from the text and m_nPrevPos, the position recorded
    // before the last jump.
    CGotoLineDialog dlg(m_host.Frame().m_hWnd, GotoLineDefault(text, m_edit.m_nPrevPos));
    if (dlg.DoModal() != IDOK) return;
    // Past the last line is the last line; the control's lines fit a long.
    m_edit.GotoLineCol(static_cast<std::int32_t>(std::min<std::int64_t>(dlg.m_lLine - 1, m_edit.LineCount())), 0);
}

void CQxTextWindow::MatchBrace(bool bSelectTo) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    // bSelectTo is true only for ID_SEARCH_SELECT_BRACE, as set by OnMatchBrace.
    CBraceMatch m = ::MatchBrace(m_edit.GetText(), s, bSelectTo);
    // When no brace is found, the selection is left as it was; only an alert and a status message
    // follow.
    if (!m.bFound) {
        Alert(MB_ICONASTERISK);
        m_host.StatusMessage(IDS_MATCH_BRACE_NOT_FOUND, 5);
        return;
    }
    m_edit.SetSel(m.nSelStart, m.nSelEnd);
}

void CQxTextWindow::ContextHelp(UINT nID) {
    std::int32_t lLine, nCol;
    // The line and column are 0-based, and the column counts bytes of the line that is fetched
    // next.
    m_edit.GetCaretLineCol(lLine, nCol);
    std::string line = m_edit.GetLine(lLine);
    // ID_HELP_AT_CARET looks up help with the window's directory. Every other ID routed here by
    // the table's ID_HELP_SDK..ID_HELP_ENVIRONMENT row uses the environment source unless it is
    // exactly ID_HELP_SDK.
    if (nID == ID_HELP_AT_CARET)
        ContextHelpOnLine(m_host, m_strDirectory, line, nCol);
    else
        HelpOnCaretWord(m_host, nID == ID_HELP_SDK ? HELP_SOURCE_SDK : HELP_SOURCE_ENV, line, nCol);
}

void CQxTextWindow::OnPrint(UINT) {
    // The printer reads the text straight from the control's handle, and the UTF-8 flag tells it
    // how to read those bytes.
    m_host.PrintSetup().PrintEditText(m_edit.m_hWnd, GetTitle(), true, IsUtf8Encoding(m_nEncoding));
}
void CQxTextWindow::OnFileStats(UINT) { ShowFileStatistics(); }
void CQxTextWindow::OnHelpAtCaret(UINT nID) { ContextHelp(nID); }

void CQxTextWindow::OnMarkClean(UINT) {
    // The control's own modify flag is cleared first, so the next EN_CHANGE compares against this
    // clean state and does not mark the window modified again.
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    SetModified(false);
}

void CQxTextWindow::OnHScroll(UINT nID) {
    // With the bar already shown, the command simply hides it; nothing needs keeping in view.
    if (m_nFlags & CHILD_HSCROLL) {
        OnToggleScroll(nID);
        return;
    }
    // The new bar covers the bottom line: keep a caret standing there in view.
    std::int32_t lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    RECT rc;
    ::GetClientRect(m_edit.m_hWnd, &rc);
    std::int32_t first = static_cast<std::int32_t>(m_edit.SendMessage(EM_GETFIRSTVISIBLELINE));
    std::int32_t visible = m_edit.m_nLineHeight > 0 ? rc.bottom / m_edit.m_nLineHeight : 0;
    bool bOnLastLine = visible > 0 && lLine == first + visible - 1;
    OnToggleScroll(nID);
    // The scroll is posted, so the control handles it only after OnToggleScroll has returned.
    if (bOnLastLine) m_edit.PostMessage(EM_LINESCROLL, 0, 1);
}

void CQxTextWindow::OnCopy(UINT nID) {
    // A plain copy is left to the control's WM_COPY; the append variant goes through CopyAppend.
    if (nID == ID_EDIT_COPY)
        m_edit.SendMessage(WM_COPY);
    else
        CopyAppend();
}

void CQxTextWindow::OnWordMove(UINT nID) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    // n is the command's offset in the word range. n / 2 picks the WordMove, and the low bit is
    // the flag. For example, ID_EDIT_WORD_FIRST + 5 gives move 2 with the flag true.
    unsigned n = nID - ID_EDIT_WORD_FIRST;
    CTextSel sel = MoveByWord(m_edit.GetText(), s, e, static_cast<WordMove>(n / 2), (n & 1) != 0);
    m_edit.SetSel(sel.nStart, sel.nEnd);
}

void CQxTextWindow::OnBookmark(UINT) { m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_UNIMPLEMENTED); }
void CQxTextWindow::OnGotoLine(UINT) { GotoLine(); }
void CQxTextWindow::OnMatchBrace(UINT nID) { MatchBrace(nID == ID_SEARCH_SELECT_BRACE); }
// Copy and Copy Append are enabled only while a selection exists.
void CQxTextWindow::OnUpdateNeedsSelection(CCmdUI* pUI) { pUI->Enable(HasSelection(m_edit)); }

// ---- messages ----

LRESULT CQxTextWindow::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE:
        // Returning -1 from WM_CREATE makes window creation fail.
        if (!m_edit.Create(m_hWnd, (m_nFlags & CHILD_HSCROLL) != 0, (m_nFlags & CHILD_VSCROLL) != 0)) return -1;
        // With wParam 0 the window's current font is handed to the control, and through
        // UM_FONTCHANGED the tab stops are set as well.
        SendMessage(UM_FONTCHANGED, 0, 0);
        m_edit.SendMessage(EM_SETLIMITTEXT, EDIT_LIMIT);
        // The setting is in MiB and the control takes bytes, so it is shifted left by 20; for
        // example, 16 becomes 16777216.
        m_edit.SendMessage(EM_QX_SETUNDOBOUND, static_cast<WPARAM>(m_host.Settings().m_nUndoLimitMiB) << 20);
        m_edit.SendMessage(EM_SETREADONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
        break;
    case WM_SIZE:
        // A minimized window leaves the control where it is. Otherwise the control starts MARGIN
        // to the right, and its width never goes below 0; for example, a client width of 5 gives
        // 0.
        if (wParam != SIZE_MINIMIZED)
            ::MoveWindow(m_edit.m_hWnd, MARGIN, 0, std::max(0, LOWORD(lParam) - MARGIN), HIWORD(lParam), TRUE);
        if (!(m_nFlags & CHILD_UNTITLED)) UpdateDisplayedTitle(wParam == SIZE_MINIMIZED);
        break;
    case WM_SETFOCUS: {
        CQxChild::WindowProc(nMsg, wParam, lParam);
        ::SetFocus(m_edit.m_hWnd);
        std::int32_t lLine, nCol;
        m_edit.GetCaretLineCol(lLine, nCol);
        m_host.SetCaretPosition(lLine + 1, static_cast<int>(nCol + 1));
        return 0;
    }
    case WM_CLOSE:
        // When SaveModified returns false, the window stays open.
        if (!SaveModified(IDS_SAVE_BEFORE_CLOSING)) return 0;
        MDIDestroy();
        return 0;
    case WM_QUERYENDSESSION:
        // The result of SaveModified is returned so that Windows knows whether the session may
        // end.
        return SaveModified(IDS_SAVE_BEFORE_CLOSING);
    case WM_LBUTTONDOWN: {
        // Ctrl+click anywhere in the window selects the whole text.
        if (wParam & MK_CONTROL) {
            m_edit.SetSel(0, -1);
            return 0;
        }
        // A click in the margin puts the caret at the start of the clicked line.
        POINT pt{MARGIN, static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(m_hWnd, m_edit.m_hWnd, &pt, 1);
        m_edit.SendMessage(WM_LBUTTONDOWN, wParam, MAKELPARAM(pt.x, pt.y));
        // The button-up also makes the control post EN_QX_CARETMOVED, so the status bar follows
        // the new caret.
        m_edit.SendMessage(WM_LBUTTONUP, wParam, MAKELPARAM(pt.x, pt.y));
        ::SetFocus(m_edit.m_hWnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        // A double-click inside the margin selects the caret's line together with its line break:
        // from the line's start to the next line's start, or to the text's end on the last line.
        if (static_cast<short>(LOWORD(lParam)) <= MARGIN - 1) {
            std::int32_t lLine, nCol;
            m_edit.GetCaretLineCol(lLine, nCol);
            std::int32_t start = m_edit.LineIndex(lLine);
            std::int32_t next = lLine + 1 < m_edit.LineCount() ? m_edit.LineIndex(lLine + 1) : ::GetWindowTextLengthA(m_edit.m_hWnd);
            m_edit.SetSel(start, next);
        }
        return 0;
    case WM_RBUTTONDOWN: {
        // The window is activated before the popup, so the popup's commands act on this window.
        // The control forwards its own right clicks here already mapped into this window's
        // coordinates.
        MDIActivate();
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(m_hWnd, &pt);
        m_host.TrackEditPopup(pt);
        return 0;
    }
    case UM_FONTCHANGED:
        // Only wParam 1 makes a new font, copied from the host's screen font. The control always
        // gets the window's current font, and measures its line height from it.
        if (wParam == 1) {
            LOGFONTA lf{};
            if (::GetObjectA(m_host.ScreenFont(), sizeof lf, &lf)) SetFont(::CreateFontIndirectA(&lf));
        }
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()), TRUE);
        SendMessage(UM_TABSCHANGED, 1, 0);
        return 0;
    case UM_TABSCHANGED: {
        // EM_SETTABSTOPS counts dialog template units, four to an average character, so a tab size
        // of 8 gives 32.
        DWORD stop = static_cast<DWORD>(4 * m_host.Settings().m_nTabSize);
        m_edit.SendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        ::InvalidateRect(m_edit.m_hWnd, nullptr, TRUE);
        return 0;
    }
    case UM_GETCARETPOS:
        // The caret position is filled in only for a non-null pointer that IsPrivateSend accepts,
        // and it is 1-based like the status bar.
        if (lParam && IsPrivateSend(nMsg, wParam, lParam)) {
            std::int32_t lLine, nCol;
            m_edit.GetCaretLineCol(lLine, nCol);
            auto* pPos = reinterpret_cast<CCaretPos*>(lParam);
            pPos->m_lLine = lLine + 1;
            pPos->m_nColumn = static_cast<int>(nCol + 1);
        }
        return 0;
    case UM_GOTOPOS:
        // lParam carries the 1-based line and wParam the 1-based column. GotoLineCol clamps both.
        m_edit.GotoLineCol(static_cast<std::int32_t>(lParam) - 1, static_cast<std::int32_t>(wParam) - 1);
        return 0;
    case UM_WRITEFILE: {
        // Returns 1 on refusal or failure and 0 on success.
        if (!lParam || !IsPrivateSend(nMsg, wParam, lParam)) return 1;
        std::string name = reinterpret_cast<const char*>(lParam);
        try {
            // The control's text is written as it stands: no line-end conversion, no encoding
            // change and no backup.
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
            case EN_CHANGE: {
                // The control's history knows when Undo or Redo came back to the clean text.
                bool bModified = m_edit.SendMessage(EM_GETMODIFY) != 0;
                if (bModified != IsModified()) SetModified(bModified);
                return 0;
            }
            case EN_ERRSPACE:
                Alert(MB_ICONHAND);
                m_host.StatusMessage(IDS_OUT_OF_MEMORY, 5);
                return 0;
            case EN_MAXTEXT: // the control refused the change whole
                Alert(MB_ICONEXCLAMATION);
                // The message quotes the control's current text limit.
                m_host.StatusText(m_host.Format(IDS_EDIT_LIMIT_REACHED, static_cast<long long>(
                                                    m_edit.SendMessage(EM_GETLIMITTEXT))), 5);
                return 0;
            case EN_HSCROLL:
                // Only a view the user really scrolled sideways gets the bar; the control also
                // reports scrolling back to the left edge when the text is set.
                if (!(m_nFlags & CHILD_HSCROLL) && ::GetSystemMetrics(SM_MOUSEPRESENT) && m_edit.IsScrolledSideways()) {
                    bool bAllowed = m_edit.m_bHScrollAllowed;
                    m_edit.m_bHScrollAllowed = true;
                    // After KeepCaretOffBottom scrolls, the flag is false. The next qualifying
                    // EN_HSCROLL only sets it back to true, and a later one shows the bar.
                    if (bAllowed) {
                        m_nFlags |= CHILD_HSCROLL;
                        ::ShowScrollBar(m_edit.m_hWnd, SB_HORZ, TRUE);
                    }
                }
                return 0;
            case EN_QX_PASTELOSS:
                // The warning is shown once per window, however many pastes lose characters.
                if (!m_bPasteLossTold) {
                    m_bPasteLossTold = true;
                    m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_PASTE_LOSES_CHARACTERS);
                }
                return 0;
            case EN_QX_CARETMOVED: {
                // A window moved in the background (a walk through a comparison, a reload) leaves the
                // active window's position on show.
                if (!IsActive()) return 0;
                std::int32_t lLine, nCol;
                m_edit.GetCaretLineCol(lLine, nCol);
                // Columns count characters, which in UTF-8 are not bytes.
                if (IsUtf8Encoding(m_nEncoding)) {
                    // The bytes from the line's start up to the caret are handed to ColumnOfPos,
                    // which turns the byte offset into the column that is shown.
                    auto start = static_cast<std::int32_t>(m_edit.LineIndex(lLine));
                    nCol = ColumnOfPos(m_edit.GetTextRange(start, start + static_cast<std::int32_t>(nCol)),
                                       static_cast<std::size_t>(nCol), 1, true);
                }
                m_host.SetCaretPosition(lLine + 1, static_cast<int>(nCol + 1));
                return 0;
            }
            }
        }
        break;
    }
    // Messages not fully handled above, including the cases that only break, go on to CQxChild.
    return CQxChild::WindowProc(nMsg, wParam, lParam);
}
