// Helpers of the end-to-end tests.
#include "tests/e2e/e2e_util.h"

#include <fstream>
#include <sstream>

// C:\build\e2e.exe gives C:\build: the path is cut at its last backslash, which is dropped too.
std::string BinDir() {
    char buf[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string path(buf, n);
    return path.substr(0, path.find_last_of('\\'));
}

// Binary mode keeps \r\n pairs as they are on disk; a file that cannot be opened gives an empty
// string.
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
// Returning FALSE stops the enumeration at the first match; the class comparison ignores case.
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

// Each try runs a full enumeration again, so a window created later is still found; found stays
// nullptr if no try matched.
HWND FindProcessWindow(DWORD dwProcessId, const char* pszClass, DWORD dwMillis) {
    FindData d{dwProcessId, pszClass, nullptr};
    WaitFor(
        [&] {
            ::EnumWindows(FindProc, reinterpret_cast<LPARAM>(&d));
            return d.found != nullptr;
        },
        dwMillis);
    return d.found;
}

// A live process, told apart from an ended one by a zero-timeout wait, is killed with exit code 99
// and given five seconds to end before its handle is closed.
CProcess::~CProcess() {
    if (!m_hProcess) return;
    if (::WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_hProcess, 99);
        ::WaitForSingleObject(m_hProcess, 5000);
    }
    ::CloseHandle(m_hProcess);
}

// cmdLine is a copy because CreateProcessA may write into its buffer; an empty workDir passes
// nullptr, so the child inherits this process's current directory.
bool CProcess::Start(std::string cmdLine, const std::string& workDir) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          workDir.empty() ? nullptr : workDir.c_str(), &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    m_dwId = pi.dwProcessId;
    return true;
}

bool CProcess::Open(DWORD dwProcessId) {
    m_hProcess = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                               dwProcessId);
    m_dwId = dwProcessId;
    return m_hProcess != nullptr;
}

// The wait's result is ignored: a process still running reports STILL_ACTIVE, which is also the
// value kept if the query fails.
DWORD CProcess::WaitForExit(DWORD dwMillis) const {
    ::WaitForSingleObject(m_hProcess, dwMillis);
    DWORD dwCode = STILL_ACTIVE;
    ::GetExitCodeProcess(m_hProcess, &dwCode);
    return dwCode;
}

// Only whether a frame appears within 20 seconds decides success; the idle wait's result is not
// checked.
bool COrbeldProcess::Start(const std::string& args, const std::string& workDir) {
    if (!m_process.Start("\"" + BinDir() + "\\orbeld.exe\" " + args, workDir)) return false;
    ::WaitForInputIdle(m_process.Handle(), 15000);
    m_hFrame = FindProcessWindow(m_process.Id(), "OrbeldFrame", 20000);
    return m_hFrame != nullptr;
}

bool COrbeldProcess::Running() const {
    return m_process.Handle() && ::WaitForSingleObject(m_process.Handle(), 0) == WAIT_TIMEOUT;
}
