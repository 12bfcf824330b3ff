// Reaching the Unix side from a test under Wine: Unix names, shell scripts, symbolic links and
// directories that take no new file. On Windows itself the Unix helpers answer empty or -1.
#pragma once

#include "framework/handles.h"
#include "tests/win32/temp_dir.h"

#include <windows.h>
#include <fstream>
#include <string>

inline std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1));
    return wide;
}

// Under Wine, the Unix name of a Windows path; empty on Windows itself.
inline std::string UnixPath(const std::string& path) {
    using PFN_UNIXNAME = char*(CDECL*)(LPCWSTR);
    auto pfn = reinterpret_cast<PFN_UNIXNAME>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    char* pName = pfn ? pfn(Wide(path).c_str()) : nullptr;
    if (!pName) return {};
    std::string name = pName;
    ::HeapFree(::GetProcessHeap(), 0, pName);
    return name;
}

inline std::string Quoted(const std::string& unixPath) {
    return "'" + unixPath + "'";
}

// Runs a shell script on the Unix side under Wine and waits for its end: its exit status, or
// -1 when it could not run (or on Windows itself).
inline int RunShell(const std::string& script) {
    CTempDir dir;
    std::string file = dir.Path("shell.sh"), done = dir.Path("shell.done");
    std::string unixDone = UnixPath(done);
    std::ofstream(file, std::ios::binary)
        << "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n(\n"
        << script << "\n)\necho $? >" << Quoted(unixDone + ".part") << " && mv " << Quoted(unixDone + ".part")
        << " " << Quoted(unixDone) << "\n";
    using PFN_DOSNAME = WCHAR*(CDECL*)(LPCSTR);
    auto pfnDos = reinterpret_cast<PFN_DOSNAME>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_dos_file_name")));
    WCHAR* pShell = pfnDos ? pfnDos("/bin/sh") : nullptr;
    if (!pShell || unixDone.empty()) return -1;
    std::wstring shell = pShell;
    ::HeapFree(::GetProcessHeap(), 0, pShell);
    std::wstring cmd = L"sh \"" + Wide(UnixPath(file)) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(shell.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    CKernelHandle process(pi.hProcess), thread(pi.hThread);
    // Wine does not follow a Unix process to its end through the handle: the script leaves a file.
    for (int i = 0; i < 1000 && ::GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        ::Sleep(20);
    int status = -1;
    std::ifstream(done) >> status;
    return status;
}

// A symbolic link to a file in the same directory, removed with the object: a Unix link under
// Wine (where the system call reports success and makes nothing, and deleting a link through
// the system deletes its target), the system's own elsewhere.
class CSymbolicLink {
public:
    CSymbolicLink(const std::string& link, const std::string& targetName)
        : m_strLink(link), m_strUnixLink(UnixPath(link)) {
        if (!m_strUnixLink.empty())
            m_bMade = RunShell("ln -s " + Quoted(targetName) + " " + Quoted(m_strUnixLink)) == 0;
        else
            m_bMade = ::CreateSymbolicLinkA(link.c_str(), targetName.c_str(),
                                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    }
    ~CSymbolicLink() {
        if (!m_strUnixLink.empty())
            RunShell("rm -f " + Quoted(m_strUnixLink));
        else
            ::DeleteFileA(m_strLink.c_str());
    }
    CSymbolicLink(const CSymbolicLink&) = delete;
    CSymbolicLink& operator=(const CSymbolicLink&) = delete;
    bool Made() const { return m_bMade; }

private:
    std::string m_strLink, m_strUnixLink;
    bool m_bMade = false;
};
inline bool IsSymbolicLink(const std::string& link) {
    std::string unixLink = UnixPath(link);
    if (!unixLink.empty()) return RunShell("test -L " + Quoted(unixLink)) == 0;
    DWORD attr = ::GetFileAttributesA(link.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A directory that takes no new file while the object lives, made so on the Unix side: write
// bits off, and immutable too where that is allowed, since root creates files anywhere.
class CLockedDir {
public:
    explicit CLockedDir(const std::string& dir) : m_strDir(Quoted(UnixPath(dir))) {
        RunShell("chmod a-w " + m_strDir + " && { chattr +i " + m_strDir + " 2>/dev/null || true; }");
        std::string probe = dir + "\\probe";
        CFileHandle h(::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        m_bLocked = !h;
        if (h) {
            h.Reset();
            ::DeleteFileA(probe.c_str());
        }
    }
    ~CLockedDir() { RunShell("chattr -i " + m_strDir + " 2>/dev/null; chmod u+w " + m_strDir); }
    CLockedDir(const CLockedDir&) = delete;
    CLockedDir& operator=(const CLockedDir&) = delete;
    bool Locked() const { return m_bLocked; }

private:
    std::string m_strDir;
    bool m_bLocked = false;
};
