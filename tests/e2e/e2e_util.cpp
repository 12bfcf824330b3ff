// Helpers of the end-to-end tests.
#include "tests/e2e/e2e_util.h"

#include <fstream>
#include <sstream>

std::string BinDir() {
    char buf[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string path(buf, n);
    return path.substr(0, path.find_last_of('\\'));
}

std::string ReadFileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

namespace {
struct FindData {
    DWORD pid;
    const char* cls;
    HWND found;
};
BOOL CALLBACK FindProc(HWND hWnd, LPARAM lParam) {
    auto* d = reinterpret_cast<FindData*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char cls[64] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (pid == d->pid && ::IsWindowVisible(hWnd) && lstrcmpiA(cls, d->cls) == 0) {
        d->found = hWnd;
        return FALSE;
    }
    return TRUE;
}
} // namespace

HWND FindProcessWindow(DWORD dwProcessId, const char* pszClass, DWORD dwMillis) {
    DWORD start = ::GetTickCount();
    do {
        FindData d{dwProcessId, pszClass, nullptr};
        ::EnumWindows(FindProc, reinterpret_cast<LPARAM>(&d));
        if (d.found) return d.found;
        ::Sleep(50);
    } while (::GetTickCount() - start < dwMillis);
    return nullptr;
}

bool COrbeldProcess::Start(const std::string& args, const std::string& workDir) {
    std::string cmd = "\"" + BinDir() + "\\orbeld.exe\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          workDir.empty() ? nullptr : workDir.c_str(), &si, &m_pi))
        return false;
    ::WaitForInputIdle(m_pi.hProcess, 15000);
    m_hFrame = FindProcessWindow(m_pi.dwProcessId, "OrbeldFrame", 20000);
    return m_hFrame != nullptr;
}

bool COrbeldProcess::Running() const {
    return m_pi.hProcess && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD COrbeldProcess::WaitForExit(DWORD dwMillis) {
    if (!m_pi.hProcess) return 0;
    ::WaitForSingleObject(m_pi.hProcess, dwMillis);
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

COrbeldProcess::~COrbeldProcess() {
    if (!m_pi.hProcess) return;
    if (Running()) {
        ::TerminateProcess(m_pi.hProcess, 1);
        ::WaitForSingleObject(m_pi.hProcess, 5000);
    }
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
}
