// The program's help: the Help menu, the page for a context shown in the user's browser, and the
// watch over a viewer that may fail to show it.
#include "app/helppart.h"
#include "core/fileref.h"
#include "dialogs/infodlgs.h"
#include "resources/resource.h"
#include "ui/helpcontext.h"

#include <shellapi.h>

namespace {

const int HELP_CONTEXT_SELECTOR = 60;        // the window selector's page
const UINT_PTR HELP_VIEWER_TIMER = 0x4856; // the frame's timer that watches a help viewer
const UINT HELP_VIEWER_POLL = 200;         // ms between looks
const DWORD HELP_VIEWER_WATCH = 15000;     // ms: a viewer that fails later than this has shown something

} // namespace

void CHelpPages::Show(int nContext) {
    // The help is a set of pages beside the program, shown in the user's browser.
    std::string path = m_settings.m_strProgramDir + "help\\" + HelpPageFor(nContext);
    if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_HELP_MISSING, path.c_str());
        return;
    }
    // No program for the kind of file, or none that starts, is said rather than passed over.
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    HWND hFrame = m_host.Frame().m_hWnd;
    sei.hwnd = hFrame;
    sei.lpVerb = "open";
    sei.lpFile = path.c_str();
    sei.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&sei) || reinterpret_cast<INT_PTR>(sei.hInstApp) <= 32) {
        if (sei.hProcess) ::CloseHandle(sei.hProcess);
        OfferAsText(path);
        return;
    }
    // A viewer that hands the page on (as a browser does to the one already running) gives no
    // process, or one that ends with success; one that ends at once with a failure found nothing
    // to show the page with.
    ::KillTimer(hFrame, HELP_VIEWER_TIMER);
    m_viewer.Reset(sei.hProcess);
    m_strPage = path;
    m_dwStart = ::GetTickCount();
    if (m_viewer) ::SetTimer(hFrame, HELP_VIEWER_TIMER, HELP_VIEWER_POLL, nullptr);
}

bool CHelpPages::OnMessage(UINT nMsg, WPARAM wParam) {
    if (nMsg != WM_TIMER || wParam != HELP_VIEWER_TIMER) return false;
    OnViewerTimer();
    return true;
}

void CHelpPages::OnViewerTimer() {
    DWORD dwExit = 0;
    bool bEnded = ::WaitForSingleObject(m_viewer, 0) == WAIT_OBJECT_0;
    if (!bEnded && ::GetTickCount() - m_dwStart < HELP_VIEWER_WATCH) return;
    ::KillTimer(m_host.Frame().m_hWnd, HELP_VIEWER_TIMER);
    bool bFailed = bEnded && ::GetExitCodeProcess(m_viewer, &dwExit) && dwExit != 0;
    m_viewer.Reset();
    if (bFailed) OfferAsText(m_strPage);
}

void CHelpPages::OfferAsText(const std::string& strPage) {
    if (m_host.Ask(MB_YESNO | MB_ICONEXCLAMATION, IDS_HELP_NO_VIEWER, strPage.c_str()) != IDYES) return;
    CHostWait wait(m_host);
    m_host.OpenFile(COpenRequest::File(strPage, OpenMode::readOnly));
}

bool CHelpPages::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    static const CCommandEntry<CHelpPages> commands[] = {
        {ID_HELP_CONTENTS, ID_HELP_CONTEXT, &CHelpPages::OnHelp, nullptr},
        {ID_TOOLS_SYSMETRICS, ID_TOOLS_SYSMETRICS, &CHelpPages::OnInfoDialog, nullptr},
        {ID_APP_ABOUT, ID_APP_ABOUT, &CHelpPages::OnInfoDialog, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

void CHelpPages::OnHelp(UINT nID) {
    switch (nID) {
    case ID_HELP_CONTENTS: m_host.ShowHelp(0); break;
    case ID_HELP_SEARCH: m_host.ShowHelp(-1); break;
    default:
        if (m_selectorFocused())
            m_host.ShowHelp(HELP_CONTEXT_SELECTOR);
        else if (HWND hChild = m_host.Frame().GetActiveChildHandle())
            ::PostMessageA(hChild, WM_COMMAND, ID_HELP_AT_CARET, 0);
        else
            m_host.ShowHelp(0);
        break;
    }
}

void CHelpPages::OnInfoDialog(UINT nID) {
    HWND hFrame = m_host.Frame().m_hWnd;
    if (nID == ID_APP_ABOUT) {
        CAboutDialog dlg(hFrame, IDS_APP_TITLE, IDS_APP_RELEASE);
        dlg.DoModal();
    } else {
        CSysMetricsDialog dlg(hFrame);
        dlg.DoModal();
    }
}
