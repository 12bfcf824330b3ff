// The program's DDE service: answers initiates for "Orbeld"/"System" and opens the named file of an
// execute command.
#include "app/ddeserver.h"

#include <algorithm>
#include <cstring>
#include <dde.h>
#include <string>

namespace {
const char DDE_APP[] = "Orbeld";
const char DDE_TOPIC[] = "System";
const std::size_t DDE_COMMAND_MAX = 520;
} // namespace

void CDdeServer::Start() {
    if (!m_atomApp) m_atomApp = ::GlobalAddAtomA(DDE_APP);
    if (!m_atomTopic) m_atomTopic = ::GlobalAddAtomA(DDE_TOPIC);
}

void CDdeServer::Stop() {
    if (m_atomApp) ::GlobalDeleteAtom(m_atomApp);
    if (m_atomTopic) ::GlobalDeleteAtom(m_atomTopic);
    m_atomApp = m_atomTopic = 0;
}

bool CDdeServer::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_DDE_INITIATE: OnInitiate(reinterpret_cast<HWND>(wParam), lParam); return true;
    case WM_DDE_EXECUTE: OnExecute(reinterpret_cast<HWND>(wParam), lParam); return true;
    case WM_DDE_TERMINATE:
        ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_server.m_hWnd), 0);
        return true;
    default: return false;
    }
}

void CDdeServer::OnInitiate(HWND hClient, LPARAM lParam) {
    ATOM aApp = LOWORD(lParam), aTopic = HIWORD(lParam);
    // Atoms compare without regard to case; the empty wildcard atoms (0) get no answer.
    if (!aApp || !aTopic || aApp != m_atomApp || aTopic != m_atomTopic || !::IsWindow(hClient)) return;
    // The client deletes the atoms of the acknowledgement, so they are added once more for it.
    ATOM a1 = ::GlobalAddAtomA(DDE_APP), a2 = ::GlobalAddAtomA(DDE_TOPIC);
    ::SendMessageA(hClient, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_server.m_hWnd), MAKELPARAM(a1, a2));
}

void CDdeServer::OnExecute(HWND hClient, LPARAM lParam) {
    auto hCommand = reinterpret_cast<HGLOBAL>(lParam);
    std::string command;
    if (const char* p = static_cast<const char*>(::GlobalLock(hCommand))) {
        // The command block is not zero-terminated: copy no more than the block holds.
        std::size_t n = std::min<std::size_t>(DDE_COMMAND_MAX, ::GlobalSize(hCommand));
        command.assign(p, n);
        command.resize(std::strlen(command.c_str()));
        ::GlobalUnlock(hCommand);
    }
    std::string name;
    bool bParsed = ParseDdeOpenCommand(command, name);
    HWND hServer = m_server.m_hWnd;
    if (::IsWindow(hClient)) {
        LPARAM lAck = ::PackDDElParam(WM_DDE_ACK, bParsed ? 0x8000 : 0, reinterpret_cast<UINT_PTR>(hCommand));
        if (!::PostMessageA(hClient, WM_DDE_ACK, reinterpret_cast<WPARAM>(hServer), lAck))
            ::FreeDDElParam(WM_DDE_ACK, lAck);
    }
    if (!bParsed || !m_open(ParseFileName(name))) return;
    if (::IsIconic(hServer))
        ::ShowWindow(hServer, SW_SHOWNORMAL);
    else
        ::BringWindowToTop(hServer);
    ::SetForegroundWindow(hServer);
}
