// The document factory: the one place that builds document windows, of every kind, for the frame's
// open requests and its window list as the opening rules see it.
#pragma once

#include "core/fileref.h"
#include "ui/document.h"
#include "ui/winhost.h"

class CQxChild;

class CDocumentFactory : public CDocumentList {
public:
    explicit CDocumentFactory(CWinHost& host) : m_host(host) {}

    std::vector<CDocument*> Documents() override;
    void Activate(CDocument& doc) override;
    bool Close(CDocument& doc) override;
    // An edit window; a hex view or a text view for those options, a results log for CHILD_LOG_VIEW.
    CDocument* Create(const std::string& strPath, unsigned nOptions) override;
    void GotoPosition(CDocument& doc, std::int64_t llLine, int nColumn) override;

    // Carries out an open request by the opening rules; the window, or null. A memory failure
    // gives the memory alert.
    CQxChild* Open(const COpenRequest& req);
    // A new untitled edit window (File New).
    CQxChild* NewUntitled();

private:
    CWinHost& m_host;
    std::string m_strLogTitle; // the title of the log the request being carried out asks for
};
