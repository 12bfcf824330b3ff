// Application base and string table access.
#include "framework/winapp.h"
#include "framework/window.h"

#include <algorithm>
#include <cstdio>

CWinApp* CWinApp::s_pApp = nullptr;

// The constructor makes the newest object the one GetApp returns. The destructor clears that
// pointer only if no later object has replaced it.
CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName) { s_pApp = this; }

CWinApp::~CWinApp() {
    if (s_pApp == this) s_pApp = nullptr;
}

void CWinApp::AddModeless(CWindow* pWnd) { m_modeless.push_back(pWnd); }

// Erase-remove drops every copy of pWnd, so a window added twice is removed by a single call.
void CWinApp::RemoveModeless(CWindow* pWnd) {
    m_modeless.erase(std::remove(m_modeless.begin(), m_modeless.end(), pWnd), m_modeless.end());
}

bool CWinApp::PreTranslateMessage(MSG* pMsg) {
    // Modeless windows get the first look, in the order they were added. An entry whose handle is
    // already gone is skipped rather than asked.
    for (CWindow* pWnd : m_modeless)
        if (pWnd->m_hWnd && pWnd->PreTranslateMessage(pMsg)) return true;
    return m_pMainWnd && m_pMainWnd->PreTranslateMessage(pMsg);
}

bool CWinApp::PumpMessage() {
    MSG msg;
    // A result of zero or less ends the loop, and wParam is kept as the exit code that
    // ExitInstance returns by default.
    if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
        m_nExitCode = static_cast<int>(msg.wParam);
        return false;
    }
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

int CWinApp::Run(HINSTANCE hInstance, const char* pszCmdLine, int nCmdShow) {
    m_hInstance = hInstance;
    m_strCmdLine = pszCmdLine ? pszCmdLine : "";
    m_nCmdShow = nCmdShow;
    // When InitInstance fails, the loop is skipped but ExitInstance still runs.
    if (InitInstance())
        while (PumpMessage()) {
        }
    return ExitInstance();
}

std::string LoadResString(UINT nId) {
    // LoadStringA cannot report a string's length, so grow until it fits.
    std::string str(256, '\0');
    for (;;) {
        int n = ::LoadStringA(::GetModuleHandleA(nullptr), nId, str.data(), static_cast<int>(str.size()));
        // A missing or empty string reads as "*<id>*", for example "*1024*" for id 1024.
        if (n <= 0) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "*%u*", nId);
            return buf;
        }
        // LoadStringA silently cuts a string that does not fit, so only a result shorter than the
        // buffer's last usable slot is known to be whole. With 256 bytes, up to 254 characters
        // return at once; 255 doubles the buffer to 512 and loads again.
        if (static_cast<std::size_t>(n) < str.size() - 1) {
            str.resize(static_cast<std::size_t>(n));
            return str;
        }
        str.resize(str.size() * 2);
    }
}
