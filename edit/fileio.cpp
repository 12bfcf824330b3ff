// Opening files into document windows, and shared file services.
#include "edit/fileio.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "edit/fileedit.h"

#include <fstream>
#include <sstream>

CQxChild* FindFileWindow(const std::string& strFullPath) {
    HWND hClient = App().Frame()->m_hWndMDIClient;
    for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetWindow(h, GW_OWNER)) continue;
        CQxChild* pChild = ChildFromHandle(h);
        if (pChild && pChild->GetTitle() == strFullPath) return pChild;
    }
    return nullptr;
}

CQxChild* OpenDocument(const std::string& strName, bool bReadOnly, bool bHex) {
    return OpenFileWindow(strName, CQxChild::DefaultOptions(bReadOnly, bHex));
}

CQxChild* OpenFileWindow(const std::string& strName, unsigned nOptions) {
    if (CQxChild* pChild = FindFileWindow(strName)) {
        pChild->MDIActivate();
        return pChild;
    }
    std::ifstream f(strName, std::ios::binary);
    if (!f) return nullptr;
    std::stringstream ss;
    ss << f.rdbuf();
    std::string raw = ss.str(), text;
    text.reserve(raw.size() + raw.size() / 16);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) text += '\r';
        text += raw[i];
    }
    auto* pWnd = new CQxFileEdit(nOptions);
    return pWnd->Create(strName, text) ? pWnd : nullptr;
}

CQxChild* NewUntitledWindow() {
    auto* pWnd = new CQxFileEdit(CQxChild::DefaultOptions(false, false));
    return pWnd->Create("", "") ? pWnd : nullptr;
}

std::string TempFileName() {
    char dir[MAX_PATH], name[MAX_PATH];
    DWORD n = ::GetTempPathA(MAX_PATH, dir);
    if (n == 0 || n >= MAX_PATH || !::GetTempFileNameA(dir, "QXT", 0, name)) return {};
    return App().m_winSystem.LowerCase(name);
}
