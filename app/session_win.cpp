// Recording and restoring the session's windows.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "app/services.h"
#include "app/session.h"
#include "edit/fileio.h"
#include "edit/qxchild.h"

void RecordSession(CQxFrame& frame) {
    CIniFile& ini = *App().m_pIniFile;
    int n = 0;
    for (HWND h : frame.DocumentWindows()) {
        CQxChild* pChild = ChildFromHandle(h);
        if (!pChild || !(pChild->m_nFlags & CHILD_FILE_WINDOW) || (pChild->m_nFlags & CHILD_UNTITLED)) continue;
        ini.SetString(SECTION_SESSION, SessionKey(++n), FormatSessionEntry(pChild->GetTitle(), pChild->m_nFlags & CHILD_OPTION_MASK));
    }
    if (n > 0) ini.SetInt(SECTION_SESSION, "EditCount", static_cast<unsigned long>(n), 10);
}

void RestoreSession(CQxFrame& frame) {
    CIniFile& ini = *App().m_pIniFile;
    std::vector<std::string> entries;
    if (!SessionEntriesToRestore(ini, entries)) return;
    {
        CWaitCursor wait(true);
        for (const std::string& entry : entries) {
            std::string path;
            unsigned nOptions = 0;
            if (ParseSessionEntry(entry, path, nOptions))
                OpenFileWindow(path, nOptions);
            else
                OpenDocument(path, false, false);
        }
        ini.RemoveSection(SECTION_SESSION);
    }
    HWND hActive = frame.GetActiveChildHandle();
    if (!hActive) return;
    if (App().m_nArrange == 2)
        ::SendMessageA(frame.m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hActive), 0);
    else
        frame.ArrangeWindows(App().m_nArrange);
}
