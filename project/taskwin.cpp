// The project task on the system.
#include "project/taskwin.h"
#include "core/messages.h"
#include "core/profile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Returns a new temporary file name in the user's temp directory. The file already exists on
// return, because GetTempFileNameA with a unique number of 0 creates it empty, so the caller must
// remove it.
std::string CWinTaskSystem::NewTempFile() {
    char dir[MAX_PATH + 1], name[MAX_PATH + 1];
    DWORD n = ::GetTempPathA(sizeof dir, dir);
    // GetTempPathA returns the needed size when the buffer is too small, so a result above
    // MAX_PATH is a failure just as 0 is.
    if (n == 0 || n > MAX_PATH || !::GetTempFileNameA(dir, "QXT", 0, name)) {
        long lError = static_cast<long>(::GetLastError());
        throw CFileException(CFileException::OsErrorToCause(lError), lError, dir);
    }
    return name;
}

// Writes the bytes as the file's whole new content. CREATE_ALWAYS truncates an existing file, and
// a share mode of 0 keeps other openers out while it is being written.
void CWinTaskSystem::WriteFile(const std::string& strPath, const std::string& bytes) {
    CFileHandle file(::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD dwWritten = 0;
    // A short write also counts as failure, so a partial write is not passed off as success.
    if (!file || !::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &dwWritten, nullptr) ||
        dwWritten != bytes.size()) {
        long lError = static_cast<long>(::GetLastError());
        throw CFileException(CFileException::OsErrorToCause(lError), lError, strPath);
    }
}

// Deletes a file. A file that is already gone, or whose directory is gone, is not an error, so
// removing the same file twice is harmless; any other failure throws.
void CWinTaskSystem::RemoveFile(const std::string& strPath) {
    if (::DeleteFileA(strPath.c_str())) return;
    long lError = static_cast<long>(::GetLastError());
    if (lError != ERROR_FILE_NOT_FOUND && lError != ERROR_PATH_NOT_FOUND)
        throw CFileException(CFileException::OsErrorToCause(lError), lError, strPath);
}

// Returns -1 when the attributes cannot be read, which callers take as "not there yet". Otherwise
// it joins the two 32-bit halves: a high part of 1 and a low part of 5 give 4294967301.
long long CWinTaskSystem::FileSize(const std::string& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                  data.nFileSizeLow);
}

// An empty directory is refused rather than passed to the system.
bool CWinTaskSystem::ChangeDirectory(const std::string& strDir) {
    return !strDir.empty() && ::SetCurrentDirectoryA(strDir.c_str());
}

// Converts exactly str.size() bytes, so the result has the input's length. The extra byte keeps
// the buffer nonempty for an empty input.
std::string CWinTaskSystem::ToOem(const std::string& str) {
    std::vector<char> buf(str.size() + 1);
    ::CharToOemBuffA(str.c_str(), buf.data(), static_cast<DWORD>(str.size()));
    return std::string(buf.data(), str.size());
}

// Starts the batch file through the command processor in a new, minimized console without
// activating it. Returns the new task id, or 0 with nError set.
unsigned long CWinTaskSystem::StartBatch(const std::string& strDir, unsigned long& nError) {
    // Any earlier wait or poll timer goes first, so only one task is watched and no callback posts
    // for an old id; the earlier process is not ended.
    StopWatching(false);
    // The command processor by its full name: searched for, a "cmd.exe" in the project (the current
    // directory) would run instead.
    char system[MAX_PATH + 1];
    UINT nLength = ::GetSystemDirectoryA(system, sizeof system);
    // GetSystemDirectoryA returns the needed size when the buffer is too small, so a result at or
    // above the buffer size is a failure. When no error code was set, ERROR_PATH_NOT_FOUND is
    // reported.
    if (nLength == 0 || nLength >= sizeof system) {
        nError = ::GetLastError() ? ::GetLastError() : ERROR_PATH_NOT_FOUND;
        return 0;
    }
    std::string shell = std::string(system) + "\\cmd.exe";
    // The processor's path is quoted because it may hold spaces. The batch file name has no
    // directory, so it is found in strDir, which becomes the process's working directory.
    std::string command = "\"" + shell + "\" /c " + BATCH_FILE_NAME;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION pi{};
    // CREATE_SUSPENDED keeps the processor from starting anything until it is in the job below.
    // CreateProcessA needs a writable command line, hence command.data().
    if (!::CreateProcessA(shell.c_str(), command.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr,
                          strDir.empty() ? nullptr : strDir.c_str(), &si, &pi)) {
        nError = ::GetLastError();
        return 0;
    }
    m_process.Reset(pi.hProcess);
    CKernelHandle thread(pi.hThread);
    // In a job that ends with its last handle, so closing the program can end the compiler too.
    m_job.Reset(::CreateJobObjectA(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // If the job cannot be made, limited or joined, it is dropped and the processor runs outside
    // any job, so closing the program will not end it.
    if (m_job &&
        (!::SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
         !::AssignProcessToJobObject(m_job, m_process)))
        m_job.Reset();
    ::ResumeThread(thread);
    // The id is raised before the wait is registered, so the callback, which reads m_nTaskId,
    // posts the id returned here; the first task gets 1.
    ++m_nTaskId;
    if (!::RegisterWaitForSingleObject(&m_hWait, m_process, OnProcessEnded, this, INFINITE,
                                       WT_EXECUTEONLYONCE)) {
        nError = ::GetLastError();
        m_hWait = nullptr;
        // Without a wait, nothing would report the end, so the started processor is ended and 0 is
        // returned.
        StopWatching(true);
        return 0;
    }
    return m_nTaskId;
}

void CALLBACK CWinTaskSystem::OnProcessEnded(void* pContext, BOOLEAN) {
    // Runs on a pool thread: it only reads what stays fixed while the wait is registered, and posts.
    auto* pThis = static_cast<CWinTaskSystem*>(pContext);
    DWORD dwExit = 0;
    // If the exit code cannot be read, the error code is posted instead, or 1 when there is none,
    // so a failed read is never posted as exit 0.
    if (!::GetExitCodeProcess(pThis->m_process, &dwExit)) dwExit = ::GetLastError() ? ::GetLastError() : 1;
    ::PostMessageA(pThis->m_hNotify, UM_TASKDONE, pThis->m_nTaskId,
                   static_cast<LPARAM>(static_cast<ULONG_PTR>(dwExit)));
}

namespace {

// Wine's conversions between Windows and host names; absent on Windows itself.
using PFN_UNIXNAME = char*(CDECL*)(LPCWSTR);
using PFN_DOSNAME = WCHAR*(CDECL*)(LPCSTR);

// Gives the named kernel32 export only when ntdll has wine_get_version, and nullptr otherwise. The
// cast through void* turns the generic procedure address into the wanted function type.
template <class PFN> PFN WineFunction(const char* pszName) {
    if (!::GetProcAddress(::GetModuleHandleA("ntdll"), "wine_get_version")) return nullptr;
    return reinterpret_cast<PFN>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), pszName)));
}

// The Windows name of the host's shell, empty where there is none.
std::wstring HostShell() {
    auto pfn = WineFunction<PFN_DOSNAME>("wine_get_dos_file_name");
    // Wine's conversion returns a heap block, which is copied and then freed on the process heap.
    WCHAR* pName = pfn ? pfn("/bin/sh") : nullptr;
    if (!pName) return {};
    std::wstring name = pName;
    ::HeapFree(::GetProcessHeap(), 0, pName);
    // The name is returned only if a file exists under it.
    return ::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : name;
}

// Starts the host's shell on a script named by its host name; false with the system's error code.
bool RunHostShell(const std::wstring& shell, const std::string& strUnixScript, unsigned long& nError) {
    // The script's host name goes in double quotes: Windows names hold no double quote.
    std::string command = "sh \"" + strUnixScript + "\"";
    // UTF-8 never gives more UTF-16 units than it has bytes, so size()+1 wide characters hold the
    // command and its terminator. The returned count includes the terminator, hence the -1.
    std::wstring wideCommand(command.size() + 1, L'\0');
    wideCommand.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1,
                                                                      wideCommand.data(),
                                                                      static_cast<int>(wideCommand.size())) -
                                                1));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(shell.c_str(), wideCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi)) {
        nError = ::GetLastError();
        return false;
    }
    // Both handles are only wrapped, not kept; the end of the host shell is learned from its
    // status file.
    CKernelHandle process(pi.hProcess), thread(pi.hThread);
    return true;
}

} // namespace

// True only under Wine, and only where /bin/sh has a Windows name that exists.
bool CWinTaskSystem::HostShellAvailable() {
    return !HostShell().empty();
}

std::string CWinTaskSystem::HostIncludePath(const std::string& strCompiler) {
    std::wstring shell = HostShell();
    auto pfnDos = WineFunction<PFN_DOSNAME>("wine_get_dos_file_name");
    if (shell.empty() || !pfnDos || strCompiler.empty()) return {};
    // An object with no window serves only for its file helpers. It never registers a wait here,
    // so nothing is posted.
    CWinTaskSystem sys(nullptr);
    std::string script, output, status, text;
    try {
        script = sys.NewTempFile();
        output = sys.NewTempFile();
        // The status name is derived from the unique output name, so it needs no temporary name of
        // its own.
        status = output + ".end";
        std::string unixScript = sys.UnixPath(script), unixOutput = sys.UnixPath(output),
                    unixStatus = sys.UnixPath(status);
        // Without host names for all three files, the host shell could not find them, so nothing
        // is run.
        if (!unixScript.empty() && !unixOutput.empty() && !unixStatus.empty()) {
            // The compiler as the profile writes it, as in a build: it is the user's command.
            sys.WriteFile(script, MakeHostScript(strCompiler + " -xc -E -v /dev/null", "/", unixOutput, unixStatus));
            unsigned long nError = 0;
            if (RunHostShell(shell, unixScript, nError)) {
                // The host's process gives no handle that ends with it: its status file says it is done.
                for (int i = 0; i < 500 && sys.FileSize(status) < 0; ++i)
                    ::Sleep(20);
                // Only a finished run is read. After 500 checks 20 ms apart, about ten seconds,
                // the output is left unread and text stays empty.
                if (sys.FileSize(status) >= 0) {
                    CFileHandle file(::CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
                    char buf[4096];
                    DWORD dwRead = 0;
                    // Reads in 4096-byte pieces until end of file, a failed read, or a file that
                    // did not open.
                    while (file && ::ReadFile(file, buf, sizeof buf, &dwRead, nullptr) && dwRead > 0)
                        text.append(buf, dwRead);
                }
            }
        }
    } catch (const CFileException&) {
    }
    // Cleanup runs whether or not a file step threw. The length test skips names that were never
    // made: if the first NewTempFile threw, script and status are empty and status + ".part" is
    // just ".part", five characters.
    for (const std::string& name : {script, output, status, status + ".part"})
        if (name.size() > 5) ::DeleteFileA(name.c_str());
    std::string path;
    // Each directory the compiler lists is kept only if it has a Windows name that is an existing
    // directory.
    for (const std::string& dir : CompilerIncludeDirs(text)) {
        WCHAR* pName = pfnDos(dir.c_str());
        if (!pName) continue;
        std::wstring wide = pName;
        ::HeapFree(::GetProcessHeap(), 0, pName);
        DWORD dwAttr = ::GetFileAttributesW(wide.c_str());
        if (dwAttr == INVALID_FILE_ATTRIBUTES || !(dwAttr & FILE_ATTRIBUTE_DIRECTORY)) continue;
        // The first pass measures the length, terminator included. The buffer keeps at least one
        // byte, so a failed measure (0) still leaves a valid string.
        int n = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string name(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
        ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, name.data(), n, nullptr, nullptr);
        // Cutting at the first zero drops the terminator, and a failed conversion leaves an empty
        // name, which is skipped.
        name.resize(std::strlen(name.c_str()));
        if (name.empty()) continue;
        // Names are joined with ';' and no separator at the end: two directories give
        // "first;second".
        if (!path.empty()) path += ';';
        path += name;
    }
    return path;
}

// Returns the host name of a Windows path. The result is empty when not running under Wine or when
// Wine gives no name.
std::string CWinTaskSystem::UnixPath(const std::string& strPath) {
    auto pfn = WineFunction<PFN_UNIXNAME>("wine_get_unix_file_name");
    if (!pfn) return {};
    // Two passes: the first measures the length, terminator included, and the second converts. The
    // buffer holds at least one character, so after a failed measure Wine receives an empty
    // string.
    int n = ::MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, wide.data(), n);
    char* pName = pfn(wide.c_str());
    if (!pName) return {};
    std::string name = pName;
    ::HeapFree(::GetProcessHeap(), 0, pName);
    return name;
}

// Runs a script on the host shell and watches it by polling strStatus. Returns the new task id, or
// 0 with nError set.
unsigned long CWinTaskSystem::StartHostScript(const std::string& strScript, const std::string& strStatus,
                                              unsigned long& nError) {
    StopWatching(false);
    std::wstring shell = HostShell();
    std::string unixScript = UnixPath(strScript);
    // When not under Wine, or when Wine cannot name the script, ERROR_FILE_NOT_FOUND is reported.
    if (shell.empty() || unixScript.empty()) {
        nError = ERROR_FILE_NOT_FOUND;
        return 0;
    }
    if (!RunHostShell(shell, unixScript, nError)) return 0;
    // The status file and the posted flag are set before the timer exists, because its callback
    // reads both.
    m_strStatusFile = strStatus;
    m_bPosted = 0;
    ++m_nTaskId;
    // The first check comes after 100 ms, then one every 100 ms until StopWatching deletes the
    // timer.
    if (!::CreateTimerQueueTimer(&m_hPollTimer, nullptr, OnPollStatus, this, 100, 100, WT_EXECUTEDEFAULT)) {
        nError = ::GetLastError();
        m_hPollTimer = nullptr;
        return 0;
    }
    return m_nTaskId;
}

void CALLBACK CWinTaskSystem::OnPollStatus(void* pContext, BOOLEAN) {
    // Runs on a pool thread, like OnProcessEnded: reads what stays fixed while the timer lives.
    auto* pThis = static_cast<CWinTaskSystem*>(pContext);
    CFileHandle file(::CreateFileA(pThis->m_strStatusFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Until the status file can be opened, each tick ends here without effect.
    if (!file) return;
    char text[16] = {};
    DWORD dwRead = 0;
    ::ReadFile(file, text, sizeof text - 1, &dwRead, nullptr);
    // At most 15 bytes go into a zeroed 16-byte buffer, so the text always ends in a zero. strtoul
    // reads the leading decimal number: "2\n" gives 2, and text without digits gives 0.
    DWORD dwExit = std::strtoul(text, nullptr, 10);
    if (dwRead == 0) dwExit = 1; // no status at all is no success
    // The exchange returns the old flag, so only the first tick that finds the file posts.
    if (::InterlockedExchange(&pThis->m_bPosted, 1) == 0)
        ::PostMessageA(pThis->m_hNotify, UM_TASKDONE, pThis->m_nTaskId,
                       static_cast<LPARAM>(static_cast<ULONG_PTR>(dwExit)));
}

// Removes the wait and the poll timer. With bEnd it also ends the task and waits up to five
// seconds for it. The job and process handles are always dropped, so Watching() is false
// afterwards.
void CWinTaskSystem::StopWatching(bool bEnd) {
    if (m_hPollTimer) {
        // Waits for a callback that is running, so none posts after this returns.
        ::DeleteTimerQueueTimer(nullptr, m_hPollTimer, INVALID_HANDLE_VALUE);
        m_hPollTimer = nullptr;
    }
    if (m_hWait) {
        // Waits for a callback that is running, so none posts after this returns.
        ::UnregisterWaitEx(m_hWait, INVALID_HANDLE_VALUE);
        m_hWait = nullptr;
    }
    // The job ends the processor together with everything it started; without a job, only the
    // processor itself is ended.
    if (bEnd && m_process) {
        if (m_job)
            ::TerminateJobObject(m_job, 1);
        else
            ::TerminateProcess(m_process, 1);
        // The files it holds open can be deleted once it is gone.
        ::WaitForSingleObject(m_process, 5000);
    }
    if (!bEnd && m_job) {
        // What the batch file left running is not ours to end.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        ::SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    // With bEnd false the kill limit was cleared above, so dropping the job handle leaves the
    // processes running.
    m_job.Reset();
    m_process.Reset();
}
