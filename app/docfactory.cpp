// The document factory: every kind of document window is built here and nowhere else.
#include "app/docfactory.h"
#include "core/filesystem.h"
#include "core/messages.h"
#include "edit/fileedit.h"
#include "resources/resource.h"
#include "ui/qxchild.h"
#include "view/hexview.h"
#include "view/textview.h"

// Collects the frame's document windows in the frame's order and keeps only those that
// ChildFromHandle turns into a CQxChild; any other handle in the list is skipped, so the result
// may be shorter than the window list.
std::vector<CDocument*> CDocumentFactory::Documents() {
    std::vector<CDocument*> docs;
    for (HWND h : m_host.Frame().DocumentWindows())
        if (CQxChild* pChild = ChildFromHandle(h)) docs.push_back(pChild);
    return docs;
}

void CDocumentFactory::Activate(CDocument& doc) {
    auto& child = static_cast<CQxChild&>(doc);
    child.MDIActivate();
    ::BringWindowToTop(child.m_hWnd);
}

bool CDocumentFactory::Close(CDocument& doc) {
    auto& child = static_cast<CQxChild&>(doc);
    // A zero answer to WM_QUERYENDSESSION leaves the window open and reports false; only a
    // non-zero answer lets MDIDestroy run.
    if (!child.SendMessage(WM_QUERYENDSESSION)) return false;
    child.MDIDestroy();
    return true;
}

CDocument* CDocumentFactory::Create(const std::string& strPath, unsigned nOptions) {
    if (nOptions & CHILD_LOG_VIEW) {
        CLogFileView* pLog = CLogFileView::Open(m_host, strPath, nOptions & ~CHILD_LOG_VIEW);
        if (pLog && !m_strLogTitle.empty()) pLog->SetLogTitle(m_strLogTitle);
        return pLog;
    }
    // A read-only file is never opened in an edit window: it gets a view, as hex when asked.
    if (nOptions & CHILD_HEX_VIEW) return CHexFileView::Open(m_host, strPath, nOptions);
    if (nOptions & CHILD_READ_ONLY) return CTextFileView::Open(m_host, strPath, nOptions);
    return CQxFileEdit::Open(m_host, strPath, nOptions);
}

void CDocumentFactory::GotoPosition(CDocument& doc, std::int64_t llLine, int nColumn) {
    // The column travels in wParam and the line in lParam. The message is posted, so the move
    // happens after this returns.
    static_cast<CQxChild&>(doc).PostMessage(UM_GOTOPOS, static_cast<WPARAM>(nColumn), static_cast<LPARAM>(llLine));
}

CQxChild* CDocumentFactory::Open(const COpenRequest& req) {
    // The log title is held only while the request runs, so that a log window Create builds during
    // it can take it. It is cleared after the try block, on success and after a bad_alloc alike.
    m_strLogTitle = req.m_strTitle;
    CQxChild* pChild = nullptr;
    try {
        pChild = static_cast<CQxChild*>(OpenRequested(m_host, *this, req));
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
    m_strLogTitle.clear();
    return pChild;
}

CQxChild* CDocumentFactory::NewUntitled() { return CQxFileEdit::NewUntitled(m_host); }
