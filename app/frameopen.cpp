// The ways files reach the frame from outside: open requests and dropped files; and Mail.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "edit/fileio.h"
#include "edit/framedocs.h"
#include "edit/qxchild.h"
#include "framework/exceptions.h"
#include "resources/resource.h"

#include <set>
#include <shellapi.h>

namespace {

// Open requests travel as pointers; the frame takes only those this process issued and has not
// taken yet, so a UM_OPENFILE from elsewhere with a made-up pointer is ignored.
std::set<COpenRequest*>& IssuedRequests() {
    static std::set<COpenRequest*> s_issued;
    return s_issued;
}

} // namespace

bool CQxFrame::SendOpenRequest(const COpenRequest& req) {
    COpenRequest* p = nullptr;
    try {
        p = new COpenRequest(req);
        IssuedRequests().insert(p);
    } catch (const std::bad_alloc&) {
        delete p;
        MemoryAlert();
        return false;
    }
    SendMessage(UM_OPENFILE, 1, reinterpret_cast<LPARAM>(p));
    return true;
}

void CQxFrame::OnOpenFileMessage(WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<COpenRequest*>(lParam);
    if (!IssuedRequests().erase(p)) return;
    std::unique_ptr<COpenRequest> req(p);
    try {
        OpenAtPosition(*this, m_documents, *req, wParam == 1);
    } catch (const std::bad_alloc&) {
        MemoryAlert();
    }
}

void CQxFrame::OnDropFiles(HDROP hDrop) {
    {
        CHostWait wait(*this);
        UINT nFiles = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < nFiles; ++i) {
            UINT n = ::DragQueryFileA(hDrop, i, nullptr, 0);
            std::string name(n + 1, '\0');
            name.resize(::DragQueryFileA(hDrop, i, name.data(), n + 1));
            try {
                OpenDocument(*this, name, false, false);
            } catch (const std::bad_alloc&) {
                MemoryAlert();
                break;
            }
        }
        ::DragFinish(hDrop);
    }
    if (::IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
}

void CQxFrame::OnUpdateMail(CCmdUI* pUI) { pUI->Enable(m_mapi.Loaded()); }

void CQxFrame::OnMail(UINT) {
    CQxChild* pChild = ChildFromHandle(GetActiveChildHandle());
    if (!pChild) {
        Alert(MB_ICONEXCLAMATION);
        return;
    }
    ULONG nResult = 2;
    std::string tempFile;
    try {
        std::string path, title;
        bool bFileWindow = (pChild->m_nFlags & CHILD_FILE_WINDOW) != 0;
        if (bFileWindow && !(pChild->m_nFlags & CHILD_UNTITLED)) {
            path = pChild->GetTitle();
            title = path.substr(path.find_last_of('\\') + 1);
            if (title.find('.') == std::string::npos) title += ".TXT";
        } else {
            title = "MAIL.TXT";
        }
        if (!bFileWindow || (pChild->m_nFlags & (CHILD_MODIFIED | CHILD_UNTITLED))) {
            tempFile = TempFileName();
            if (tempFile.empty() ||
                SendPrivateMessage(pChild->m_hWnd, UM_WRITEFILE, 0, reinterpret_cast<LPARAM>(tempFile.c_str())) != 0)
                throw CFileException(CFileException::generic);
            path = tempFile;
        }
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        nResult = m_mapi.SendDocuments(m_hWnd, path, title);
    } catch (const std::bad_alloc&) {
        nResult = 5;
    } catch (const CFileException&) {
        nResult = 12;
    }
    if (!tempFile.empty()) ::DeleteFileA(tempFile.c_str());
    UINT nId = 0;
    switch (nResult) {
    case 0: return;
    case 1: nId = IDS_MAPI_ABORT; break;
    case 3: nId = IDS_MAPI_LOGON; break;
    case 5: nId = IDS_MAPI_NOMEM; break;
    case 12: nId = IDS_MAPI_ATTACH; break;
    default: nId = IDS_MAPI_FAILURE; break;
    }
    Ask(MB_OK | MB_ICONEXCLAMATION, nId);
}
