// The file edit window.
#include "edit/fileedit.h"
#include "app/messages.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "app/services.h"
#include "edit/fileio.h"
#include "resources/resource.h"
#include "search/filedlg.h"
#include "edit/editlogic.h"

#include <vector>

namespace {
const int MARGIN = 8; // the strip left of the control where clicks select lines
int g_nUntitled = 0;  // untitled windows of this run: File1, File2, ...
} // namespace

CQxFileEdit::CQxFileEdit(unsigned nOptions, std::string strPath)
    : CQxChild(nOptions), m_edit(*this), m_strPath(std::move(strPath)) {
    m_nFlags |= CHILD_FILE_WINDOW;
    if (!m_strPath.empty()) {
        m_nFlags &= ~CHILD_UNTITLED;
        TakeDirectoryOfPath();
    }
}

CQxFileEdit* CQxFileEdit::Open(const std::string& strPath, unsigned nOptions) {
    auto* pWnd = new CQxFileEdit(nOptions, strPath);
    if (!pWnd->CreateChild(strPath)) return nullptr;
    if (!pWnd->Load(true)) {
        pWnd->MDIDestroy();
        return nullptr;
    }
    pWnd->m_fileTime = GetFileTime(strPath);
    pWnd->ShowFileStatistics();
    return pWnd;
}

CQxFileEdit* CQxFileEdit::NewUntitled() {
    auto* pWnd = new CQxFileEdit(DefaultOptions(false, false));
    std::string title = LoadResString(IDS_UNTITLED) + std::to_string(++g_nUntitled);
    return pWnd->CreateChild(title) ? pWnd : nullptr;
}

std::string CQxFileEdit::GetTitle() const { return m_strPath.empty() ? CQxChild::GetTitle() : m_strPath; }

bool CQxFileEdit::Load(bool bAddRecent) {
    std::string text;
    LineEndFormat format = LINEEND_DOS;
    if (!LoadText(m_strPath, EDIT_LIMIT, text, format)) return false;
    m_nLineEnds = format;
    ::SetWindowTextA(m_edit.m_hWnd, text.c_str());
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
    SetModified(false);
    if (bAddRecent) AddRecentFile(m_strPath);
    return true;
}

void CQxFileEdit::SetModified(bool bModified) {
    if (bModified)
        m_nFlags |= CHILD_MODIFIED;
    else
        m_nFlags &= ~CHILD_MODIFIED;
    if (App().Frame()->m_pActiveChild == this) App().Frame()->SetStatusSwitch(CQxFrame::SWITCH_MODIFIED, bModified);
}

void CQxFileEdit::ShowFileStatistics() {
    std::string text = FormatResString(IDS_FILE_STATISTICS, GetTitle().c_str(),
                                       static_cast<long>(::GetWindowTextLengthA(m_edit.m_hWnd)), m_edit.LineCount());
    App().Frame()->ShowStatusText(text, 5);
}

bool CQxFileEdit::Save(bool bAsNew) {
    std::string oldPath = m_strPath;
    LineEndFormat oldFormat = m_nLineEnds;
    bool bWasModified = IsModified();
    if (bAsNew || m_strPath.empty()) {
        // The Save As dialog: the name without its directory, and the window's line-end format.
        std::string proposed =
            m_strPath.empty() ? CQxChild::GetTitle() : m_strPath.substr(m_strPath.find_last_of('\\') + 1);
        CQxFileDialog dlg(false, "", proposed.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
        dlg.SetFileFormat(m_nLineEnds);
        dlg.SetInitialDir(m_strDirectory);
        if (dlg.DoModal() != IDOK) {
            App().m_bMruChanged = true;
            return false;
        }
        if (dlg.m_nFileFormat >= LINEEND_DOS && dlg.m_nFileFormat <= LINEEND_MAC)
            m_nLineEnds = static_cast<LineEndFormat>(dlg.m_nFileFormat);
        const std::string& file = dlg.GetFileText();
        std::string path;
        FullPath(file, path);
        if (path != m_strPath && FindFileWindow(path)) {
            ShowMessage(nullptr, MB_OK | MB_ICONEXCLAMATION, IDS_OPEN_ELSEWHERE, path.c_str());
            return false;
        }
        m_strPath = path;
        m_nFlags |= CHILD_MODIFIED; // written even when unchanged
    }
    if (!IsModified()) return true;
    try {
        std::string data = FromControlText(m_edit.GetText(), m_nLineEnds);
        CSaveResult saved = WriteFileSafely(m_strPath, data, (App().m_lFlags & FLAG_MAKE_BAK) != 0);
        if (saved.BackupFailed()) ReportFileError(saved.strBackup, saved.backupCause, MB_ICONEXCLAMATION);
    } catch (const CFileException& e) {
        ReportFileError(m_strPath, e.m_cause);
        m_strPath = oldPath;
        m_nLineEnds = oldFormat;
        SetModified(bWasModified || IsModified());
        return false;
    } catch (const std::bad_alloc&) {
        MemoryAlert(); // nothing was written: the old file stands
        m_strPath = oldPath;
        m_nLineEnds = oldFormat;
        return false;
    }
    if (m_strPath != oldPath) {
        m_nFlags &= ~CHILD_UNTITLED;
        TakeDirectoryOfPath();
        ::SetCurrentDirectoryA(m_strDirectory.c_str());
        UpdateDisplayedTitle(::IsIconic(m_hWnd) != 0);
    }
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    SetModified(false);
    AddRecentFile(m_strPath);
    m_fileTime = GetFileTime(m_strPath);
    ShowFileStatistics();
    return true;
}

bool CQxFileEdit::SaveModified(UINT nPromptId) {
    if (!IsModified()) return true;
    if (!(App().m_lFlags & FLAG_AUTO_SAVE) && nPromptId) {
        switch (ShowMessage(nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, nPromptId, GetTitle().c_str())) {
        case IDYES: break;
        case IDNO: return true;
        default: return false;
        }
    }
    return Save(false);
}

int CQxFileEdit::GetSelectionKind() {
    long s, e;
    m_edit.GetSel(s, e);
    if (s == e) return 0;
    std::string text = m_edit.GetText();
    return text.find('\n', static_cast<std::size_t>(s)) < static_cast<std::size_t>(e) ? 2 : 1;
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

void CQxFileEdit::UpdateDisplayedTitle(bool bMinimized) {
    // A minimised window shows directory and name on two lines of its icon title.
    std::string title = GetTitle();
    if (bMinimized && !m_strPath.empty()) {
        std::size_t slash = title.find_last_of('\\');
        if (slash != std::string::npos && slash > 0 && title[slash - 1] != ':') title[slash] = ' ';
    }
    SetTitle(title);
}

void CQxFileEdit::CheckFile() {
    if ((m_nFlags & CHILD_UNTITLED) || m_strPath.empty()) return;
    if (IsNewerThan(m_strPath, m_fileTime) <= 0) return;
    // A window with unsaved changes says they will be lost.
    UINT nQuestion = IsModified() ? IDS_RELOAD_MODIFIED : IDS_RELOAD;
    if (ShowMessage(nullptr, MB_YESNO | MB_ICONQUESTION, nQuestion, m_strPath.c_str()) != IDYES) return;
    long lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    // A failed reload leaves the window and its text as they were.
    if (!Load(false)) return;
    m_fileTime = GetFileTime(m_strPath);
    m_edit.GotoLineCol(lLine, nCol);
    ShowFileStatistics();
}

void CQxFileEdit::ContextHelp() {
    if (App().m_lFlags & FLAG_NO_PROJECT) {
        ShowHelp(6);
        return;
    }
    long lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    std::string name;
    if (!IncludedFileName(m_edit.GetLine(lLine), name)) {
        ShowHelp(0); // help on the word at the caret comes with the help lookup
        return;
    }
    // The named file beside this one, else along the INCLUDE path.
    std::vector<std::string> dirs{m_strDirectory};
    char include[4096] = {};
    if (::GetEnvironmentVariableA("INCLUDE", include, sizeof include)) {
        std::string list = include;
        for (std::size_t i = 0; i <= list.size();) {
            std::size_t end = std::min(list.find(';', i), list.size());
            if (end > i) dirs.push_back(list.substr(i, end - i));
            i = end + 1;
        }
    }
    for (const std::string& dir : dirs) {
        std::string path = dir + (dir.empty() || dir.back() == '\\' ? "" : "\\") + name;
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::string full;
            FullPath(path, full);
            if (OpenDocument(full, false, false)) return;
        }
    }
    Alert(MB_ICONEXCLAMATION);
}

bool CQxFileEdit::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    switch (nID) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_HELP_FILE_STATS:
    case ID_HELP_AT_CARET:
    case ID_OPT_OVERTYPE:
    case ID_OPT_MAINTAIN_INDENT:
    case ID_OPT_BLOCK_INDENT:
    case ID_OPT_READ_ONLY:
    case ID_OPT_MARK_CLEAN:
        if (pUI)
            OnUpdateCommand(pUI);
        else
            OnCommand(nID);
        return true;
    case ID_OPT_HSCROLL:
        if (!pUI && !(m_nFlags & CHILD_HSCROLL)) {
            // The new bar covers the bottom line: keep a caret standing there in view.
            long lLine, nCol;
            m_edit.GetCaretLineCol(lLine, nCol);
            RECT rc;
            ::GetClientRect(m_edit.m_hWnd, &rc);
            long first = static_cast<long>(m_edit.SendMessage(EM_GETFIRSTVISIBLELINE));
            long visible = m_edit.m_nLineHeight > 0 ? rc.bottom / m_edit.m_nLineHeight : 0;
            bool bOnLastLine = visible > 0 && lLine == first + visible - 1;
            CQxChild::OnCmdMsg(nID, pUI);
            if (bOnLastLine) m_edit.PostMessage(EM_LINESCROLL, 0, 1);
            return true;
        }
        return CQxChild::OnCmdMsg(nID, pUI);
    default:
        if ((nID >= ID_EDIT_UNDO && nID <= ID_EDIT_WORD_LAST) ||
            (nID >= ID_SEARCH_GOTO_BOOKMARK && nID <= ID_SEARCH_SELECT_BRACE)) {
            if (pUI)
                OnUpdateEditCommand(pUI);
            else
                OnEditCommand(nID);
            return true;
        }
        return CQxChild::OnCmdMsg(nID, pUI);
    }
}

void CQxFileEdit::OnUpdateCommand(CCmdUI* pUI) {
    bool bReadOnly = (m_nFlags & CHILD_READ_ONLY) != 0;
    switch (pUI->m_nID) {
    case ID_FILE_SAVE: pUI->Enable(IsModified() && !(m_nFlags & CHILD_UNTITLED)); break;
    case ID_OPT_OVERTYPE: pUI->SetCheck(!(m_nFlags & CHILD_OVERTYPE)); break;
    case ID_OPT_MAINTAIN_INDENT: pUI->SetCheck((m_nFlags & CHILD_MAINTAIN_INDENT) != 0); break;
    case ID_OPT_BLOCK_INDENT: pUI->SetCheck((m_nFlags & CHILD_BLOCK_INDENT) != 0); break;
    case ID_OPT_READ_ONLY: pUI->SetCheck(bReadOnly); break;
    case ID_OPT_MARK_CLEAN: pUI->Enable(IsModified() && !bReadOnly); break;
    default: break;
    }
}

void CQxFileEdit::OnCommand(UINT nID) {
    CQxFrame* pFrame = App().Frame();
    switch (nID) {
    case ID_FILE_SAVE:
        if (IsModified())
            Save(false);
        else
            Alert(MB_ICONEXCLAMATION);
        break;
    case ID_FILE_SAVE_AS: Save(true); break;
    case ID_HELP_FILE_STATS: ShowFileStatistics(); break;
    case ID_HELP_AT_CARET: ContextHelp(); break;
    case ID_OPT_OVERTYPE:
        m_nFlags ^= CHILD_OVERTYPE;
        pFrame->SetStatusSwitch(CQxFrame::SWITCH_OVERTYPE, (m_nFlags & CHILD_OVERTYPE) != 0);
        break;
    case ID_OPT_MAINTAIN_INDENT:
        m_nFlags ^= CHILD_MAINTAIN_INDENT;
        if (!(m_nFlags & CHILD_MAINTAIN_INDENT)) m_nFlags &= ~CHILD_BLOCK_INDENT;
        pFrame->SetIndentSelection((m_nFlags & CHILD_MAINTAIN_INDENT) ? 1 : 0);
        break;
    case ID_OPT_BLOCK_INDENT:
        m_nFlags ^= CHILD_BLOCK_INDENT;
        if (m_nFlags & CHILD_BLOCK_INDENT) m_nFlags |= CHILD_MAINTAIN_INDENT;
        pFrame->SetIndentSelection((m_nFlags & CHILD_BLOCK_INDENT) ? 2 : 1);
        break;
    case ID_OPT_READ_ONLY:
        m_nFlags ^= CHILD_READ_ONLY;
        m_edit.SendMessage(EM_SETREADONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
        pFrame->SetStatusSwitch(CQxFrame::SWITCH_READ_ONLY, (m_nFlags & CHILD_READ_ONLY) != 0);
        break;
    case ID_OPT_MARK_CLEAN:
        m_edit.SendMessage(EM_SETMODIFY, FALSE);
        SetModified(false);
        break;
    }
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
        if (!m_strPath.empty()) UpdateDisplayedTitle(wParam == SIZE_MINIMIZED);
        break;
    case WM_SETFOCUS: {
        CQxChild::WindowProc(nMsg, wParam, lParam);
        ::SetFocus(m_edit.m_hWnd);
        long lLine, nCol;
        m_edit.GetCaretLineCol(lLine, nCol);
        App().Frame()->PostMessage(UM_CARETPOS, static_cast<WPARAM>(nCol + 1), lLine + 1);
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
        App().Frame()->TrackEditPopup(pt);
        return 0;
    }
    case UM_CHECKFILE:
        CheckFile();
        return 0;
    case UM_FONTCHANGED:
        if (wParam == 1) {
            LOGFONTA lf{};
            if (::GetObjectA(App().m_fontScreen, sizeof lf, &lf)) SetFont(::CreateFontIndirectA(&lf));
        }
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()), TRUE);
        SendMessage(UM_TABSCHANGED, 1, 0);
        return 0;
    case UM_TABSCHANGED: {
        DWORD stop = static_cast<DWORD>(4 * App().m_nTabSize);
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
            ReportFileError(name, e.m_cause, MB_ICONEXCLAMATION);
            return 1;
        }
    }
    case UM_MARKCLEAN:
        OnCommand(ID_OPT_MARK_CLEAN);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_EDIT_CONTROL && reinterpret_cast<HWND>(lParam) == m_edit.m_hWnd) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                if (!IsModified()) SetModified(true);
                return 0;
            case EN_ERRSPACE:
                Alert(MB_ICONHAND);
                StatusMessage(IDS_OUT_OF_MEMORY, 5);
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
                App().Frame()->PostMessage(UM_CARETPOS, static_cast<WPARAM>(nCol + 1), lLine + 1);
                return 0;
            }
            }
        }
        break;
    }
    return CQxChild::WindowProc(nMsg, wParam, lParam);
}
