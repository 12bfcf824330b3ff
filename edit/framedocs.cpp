// The frame's document windows and opening files into them.
#include "edit/framedocs.h"
#include "core/filesystem.h"
#include "core/messages.h"
#include "edit/editlogic.h"
#include "edit/fileedit.h"
#include "resources/resource.h"
#include "view/hexview.h"
#include "view/textview.h"

std::vector<CDocument*> CFrameDocuments::Documents() {
    std::vector<CDocument*> docs;
    for (HWND h : m_host.Frame().DocumentWindows())
        if (CQxChild* pChild = ChildFromHandle(h)) docs.push_back(pChild);
    return docs;
}

void CFrameDocuments::Activate(CDocument& doc) {
    auto& child = static_cast<CQxChild&>(doc);
    child.MDIActivate();
    ::BringWindowToTop(child.m_hWnd);
}

bool CFrameDocuments::Close(CDocument& doc) {
    auto& child = static_cast<CQxChild&>(doc);
    if (!child.SendMessage(WM_QUERYENDSESSION)) return false;
    child.MDIDestroy();
    return true;
}

CDocument* CFrameDocuments::Create(const std::string& strPath, unsigned nOptions) {
    // A read-only file is never opened in an edit window: it gets a view, as hex when asked.
    if (nOptions & CHILD_HEX_VIEW) return CHexFileView::Open(m_host, strPath, nOptions);
    if (nOptions & CHILD_READ_ONLY) return CTextFileView::Open(m_host, strPath, nOptions);
    return CQxFileEdit::Open(m_host, strPath, nOptions);
}

void CFrameDocuments::GotoPosition(CDocument& doc, long lLine, int nColumn) {
    static_cast<CQxChild&>(doc).PostMessage(UM_GOTOPOS, static_cast<WPARAM>(nColumn), static_cast<LPARAM>(lLine));
}

CQxChild* FindFileWindow(CWinHost& host, const std::string& strFullPath) {
    return static_cast<CQxChild*>(FindFileWindow(host.Documents(), strFullPath));
}

CQxChild* OpenDocument(CWinHost& host, const std::string& strName, bool bReadOnly, bool bHex) {
    return OpenFileWindow(host, strName, DefaultOptions(host.Settings(), bReadOnly, bHex));
}

CQxChild* OpenFileWindow(CWinHost& host, const std::string& strName, unsigned nOptions) {
    return static_cast<CQxChild*>(OpenFileWindow(host, host.Documents(), strName, nOptions));
}

CQxChild* NewUntitledWindow(CWinHost& host) { return CQxFileEdit::NewUntitled(host); }

void OpenReference(CWinHost& host, const std::string& strDir, COpenRequest req) {
    // Names in a results window are relative to its directory, whatever the current one is now.
    req.m_strFile = PathInDirectory(strDir, req.m_strFile);
    try {
        OpenAtPosition(host, host.Documents(), req, true);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
    }
}

void ContextHelpOnLine(CWinHost& host, const std::string& strDir, std::string_view line) {
    if (host.Settings().m_lFlags & FLAG_NO_PROJECT) {
        host.ShowHelp(6);
        return;
    }
    std::string name;
    switch (IncludedFileName(line, name)) {
    case IncludeLine::none: host.ShowHelp(0); return; // help on the word at the caret comes with the help lookup
    case IncludeLine::malformed: host.Alert(MB_ICONEXCLAMATION); return;
    case IncludeLine::named: break;
    }
    // The named file beside this one, else along the INCLUDE path.
    std::string include(32767, '\0');
    include.resize(::GetEnvironmentVariableA("INCLUDE", include.data(), static_cast<DWORD>(include.size())));
    if (include.size() >= 32767) include.clear();
    for (const std::string& path : IncludeCandidates(strDir, include, name)) {
        if (host.Files().Probe(path) != CFileSystem::PathKind::file) continue;
        std::string full;
        host.FullPath(path, full);
        if (OpenDocument(host, full, false, false)) return;
    }
    host.Alert(MB_ICONEXCLAMATION);
}
