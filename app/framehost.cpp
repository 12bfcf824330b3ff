// The frame as the host of the document windows: message boxes, alerts, the wait cursor, the
// status bar, the recent files and help.
#include "app/qxframe.h"
#include "dialogs/helpcontext.h"
#include "framework/winapp.h"
#include "resources/resource.h"

#include <cstdio>

static_assert(ASK_YESNOCANCEL == MB_YESNOCANCEL && ASK_ICONEXCLAMATION == MB_ICONEXCLAMATION &&
                  ASK_ICONQUESTION == MB_ICONQUESTION && ASK_ICONHAND == MB_ICONHAND,
              "the host's message box types are the system's");
static_assert(ANSWER_YES == IDYES && ANSWER_NO == IDNO && ANSWER_OK == IDOK && ANSWER_CANCEL == IDCANCEL,
              "the host's answers are the system's");

void CQxFrame::AddRecentFile(const std::string& strPath) {
    m_settings.m_bMruChanged = true;
    CQxSettings::AddToRecentList(m_settings.m_mruFiles, strPath);
}

std::string CQxFrame::ResString(unsigned nId) { return LoadResString(nId); }

int CQxFrame::ShowMessage(unsigned nType, const std::string& strText) {
    return ::MessageBoxA(m_hWnd, strText.c_str(), LoadResString(IDS_APP_TITLE).c_str(), nType);
}

void CQxFrame::Alert(unsigned nType) {
    ++m_nAlertCount;
    ::MessageBeep(nType);
    if (!(m_settings.m_lFlags & FLAG_VISIBLE_ALERTS)) return;
    // The active document window flashes, or the frame when that window is maximised or absent.
    BOOL bMax = FALSE;
    HWND hChild = GetActiveChildHandle(&bMax);
    HWND hFlash = hChild && !bMax ? hChild : m_hWnd;
    for (int i = 0; i < 2; ++i) {
        ::FlashWindow(hFlash, TRUE);
        ::Sleep(100);
        ::FlashWindow(hFlash, FALSE);
        ::Sleep(100);
    }
}

void CQxFrame::MemoryAlert() {
    ::MessageBeep(MB_ICONEXCLAMATION);
    StatusMessage(IDS_OUT_OF_MEMORY, 5);
}

void CQxFrame::BeginWait(bool bHide) {
    HCURSOR hOld = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    if (m_nWaitDepth++ == 0) m_hSavedCursor = hOld;
    if (bHide) HideClient(true);
}

void CQxFrame::EndWait() {
    if (m_nWaitDepth == 0) return;
    if (--m_nWaitDepth == 0) ::SetCursor(m_hSavedCursor ? m_hSavedCursor : ::LoadCursorA(nullptr, IDC_ARROW));
    HideClient(false);
}

void CQxFrame::ShowHelp(int nContext) {
    // The help is a set of pages beside the program, shown in the user's browser.
    std::string path = m_settings.m_strProgramDir + "help\\" + HelpPageFor(nContext);
    // A page that is missing, or no program to show it, is said rather than passed over.
    bool bShown = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
                  reinterpret_cast<INT_PTR>(::ShellExecuteA(m_hWnd, "open", path.c_str(), nullptr, nullptr,
                                                            SW_SHOWNORMAL)) > 32;
    if (!bShown) Ask(MB_OK | MB_ICONEXCLAMATION, IDS_HELP_MISSING, path.c_str());
}

// ---- status bar ----

void CQxFrame::StatusMessage(unsigned nId, int nSeconds) {
    if (!StatusBarShown()) return;
    if (nId)
        m_statusBar.DisplayMessage(nId, static_cast<UINT>(nSeconds));
    else
        m_statusBar.ClearMessage();
}

void CQxFrame::StatusText(const std::string& strText, int nSeconds) {
    if (StatusBarShown()) m_statusBar.DisplayMessage(strText.c_str(), static_cast<UINT>(nSeconds));
}

void CQxFrame::SetStatusSwitch(Switch which, bool bOn) {
    if (!StatusBarShown()) return;
    const UINT fields[] = {m_nFieldOvr, m_nFieldRead, m_nFieldModified, m_nFieldAutoSave};
    m_statusBar.SetFieldSwitch(fields[which], bOn);
}

void CQxFrame::SetIndentSelection(int nState) {
    if (StatusBarShown()) m_statusBar.SetFieldSelection(m_nFieldIndent, nState);
}

void CQxFrame::SetCaretPosition(std::int64_t llLine, int nColumn) {
    if (StatusBarShown()) m_statusBar.SetFieldCurPos64(m_nFieldPos, llLine, static_cast<UINT>(nColumn));
}

void CQxFrame::TrackEditPopup(POINT ptScreen) {
    if (!m_menuPopup) m_menuPopup.Reset(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU_POPUP)));
    if (!m_menuPopup) return;
    ::TrackPopupMenu(::GetSubMenu(m_menuPopup, 0), TPM_CENTERALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0,
                     m_hWnd, nullptr);
}
