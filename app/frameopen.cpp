// The ways files reach the frame from outside: open requests and dropped files.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "framework/exceptions.h"
#include "resources/resource.h"
#include "ui/fileio.h"
#include "ui/qxchild.h"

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
    req->m_bWait = wParam == 1;
    OpenFile(*req);
}

void CQxFrame::OnDropFiles(HDROP hDrop) {
    {
        CHostWait wait(*this);
        UINT nFiles = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < nFiles; ++i) {
            UINT n = ::DragQueryFileA(hDrop, i, nullptr, 0);
            std::string name(n + 1, '\0');
            name.resize(::DragQueryFileA(hDrop, i, name.data(), n + 1));
            OpenFile(COpenRequest::File(name));
        }
        ::DragFinish(hDrop);
    }
    if (::IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
}
