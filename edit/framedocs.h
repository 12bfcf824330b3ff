// The frame's document windows as the opening rules see them, and the ways the program opens files
// into them.
#pragma once

#include "core/fileref.h"
#include "edit/document.h"
#include "edit/winhost.h"

#include <string_view>

class CQxChild;

class CFrameDocuments : public CDocumentList {
public:
    explicit CFrameDocuments(CWinHost& host) : m_host(host) {}

    std::vector<CDocument*> Documents() override;
    void Activate(CDocument& doc) override;
    bool Close(CDocument& doc) override;
    // An edit window; a hex view when asked, a text view for a read-only request.
    CDocument* Create(const std::string& strPath, unsigned nOptions) override;
    void GotoPosition(CDocument& doc, std::int64_t llLine, int nColumn) override;

private:
    CWinHost& m_host;
};

CQxChild* FindFileWindow(CWinHost& host, const std::string& strFullPath);
// Opens a file with the options of the global settings plus read-only and hex; the window, or null.
CQxChild* OpenDocument(CWinHost& host, const std::string& strName, bool bReadOnly, bool bHex);
// Opens a file with the given window options (CHILD_ bits), following the opening rules.
CQxChild* OpenFileWindow(CWinHost& host, const std::string& strName, unsigned nOptions);
CQxChild* NewUntitledWindow(CWinHost& host);
// Opens the file and place a line of a results window in strDir names, under the wait cursor.
void OpenReference(CWinHost& host, const std::string& strDir, COpenRequest req);
