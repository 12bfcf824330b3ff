// Recording and restoring the session's windows.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/session.h"
#include "ui/qxchild.h"

void RecordSession(CQxFrame& frame) {
    CIniFile& ini = *frame.Settings().m_pIniFile;
    int n = 0;
    for (HWND h : frame.DocumentWindows()) {
        CQxChild* pChild = ChildFromHandle(h);
        if (!pChild || !(pChild->m_nFlags & CHILD_FILE_WINDOW) || (pChild->m_nFlags & CHILD_UNTITLED)) continue;
        ini.SetString(SECTION_SESSION, SessionKey(++n),
                      FormatSessionEntry(pChild->GetTitle(), pChild->m_nFlags & CHILD_OPTION_MASK));
    }
    // A window that could not be reopened this time is not dropped from the session for good.
    for (const std::string& entry : frame.m_unrestoredSession) ini.SetString(SECTION_SESSION, SessionKey(++n), entry);
    if (n > 0) ini.SetInt(SECTION_SESSION, "EditCount", static_cast<unsigned long>(n), 10);
}

void RestoreSession(CQxFrame& frame) {
    CIniFile& ini = *frame.Settings().m_pIniFile;
    std::vector<std::string> entries;
    if (!SessionEntriesToRestore(ini, entries)) return;
    {
        CHostWait wait(frame, true);
        std::vector<std::string> unrestored;
        for (const std::string& entry : entries) {
            std::string path;
            unsigned nOptions = 0;
            bool bParsed = ParseSessionEntry(entry, path, nOptions);
            COpenRequest req = COpenRequest::File(path);
            if (bParsed) req.m_nOptions = nOptions;
            CQxChild* pChild = frame.OpenFile(req);
            // Kept when the file is still there but no window could show it (a view that does not exist).
            if (!pChild && frame.Files().Probe(path) == CFileSystem::PathKind::file)
                unrestored.insert(unrestored.begin(), entry);
        }
        frame.m_unrestoredSession = std::move(unrestored);
        ini.RemoveSection(SECTION_SESSION);
    }
    HWND hActive = frame.GetActiveChildHandle();
    if (!hActive) return;
    if (frame.Settings().m_nArrange == ARRANGE_MAXIMIZED)
        ::SendMessageA(frame.m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hActive), 0);
    else
        frame.ArrangeWindows(frame.Settings().m_nArrange);
}
