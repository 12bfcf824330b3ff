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
    // Every document in this list came from Documents, so each is a CQxChild.
    auto& child = static_cast<CQxChild&>(doc);
    child.MDIActivate();
    ::BringWindowToTop(child.m_hWnd);
}

bool CFrameDocuments::Close(CDocument& doc) {
    auto& child = static_cast<CQxChild&>(doc);
    // The window may refuse to close, for example to keep unsaved changes, and the caller learns
    // of that through false.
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

void CFrameDocuments::GotoPosition(CDocument& doc, std::int64_t llLine, int nColumn) {
    // The move is posted rather than sent, so it runs after the window has finished what it is
    // doing now, such as loading. The column travels in wParam and the line in lParam.
    static_cast<CQxChild&>(doc).PostMessage(UM_GOTOPOS, static_cast<WPARAM>(nColumn), static_cast<LPARAM>(llLine));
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
        // Running out of memory while opening ends in the host's memory alert instead of an
        // escaped exception.
        host.MemoryAlert();
    }
}
