// The frame's document windows as the opening rules see them, and the ways the program opens files
// into them.
#pragma once

#include "edit/document.h"
#include "edit/winhost.h"

class CQxChild;

class CFrameDocuments : public CDocumentList {
public:
    explicit CFrameDocuments(CWinHost& host) : m_host(host) {}

    std::vector<CDocument*> Documents() override;
    void Activate(CDocument& doc) override;
    bool Close(CDocument& doc) override;
    // An edit window (read-only when asked); a hex view says plainly that it cannot be shown yet.
    CDocument* Create(const std::string& strPath, unsigned nOptions) override;
    void GotoPosition(CDocument& doc, long lLine, int nColumn) override;

private:
    CWinHost& m_host;
};

CQxChild* FindFileWindow(CWinHost& host, const std::string& strFullPath);
// Opens a file with the options of the global settings plus read-only and hex; the window, or null.
CQxChild* OpenDocument(CWinHost& host, const std::string& strName, bool bReadOnly, bool bHex);
// Opens a file with the given window options (CHILD_ bits), following the opening rules.
CQxChild* OpenFileWindow(CWinHost& host, const std::string& strName, unsigned nOptions);
CQxChild* NewUntitledWindow(CWinHost& host);
// Says that a file cannot be shown read-only in a view of its own (the viewers are yet to come).
void NoViewAvailable(CHost& host, const std::string& strPath);
