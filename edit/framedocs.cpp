// The frame's document windows and opening files into them.
#include "edit/framedocs.h"
#include "core/messages.h"
#include "edit/fileedit.h"
#include "resources/resource.h"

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
    if (nOptions & CHILD_HEX_VIEW) {
        NoViewAvailable(m_host, strPath);
        return nullptr;
    }
    // Until the read-only text view exists, a read-only request gets an edit window that refuses
    // changes.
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

void NoViewAvailable(CHost& host, const std::string& strPath) {
    host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_NO_VIEW, strPath.c_str());
}
