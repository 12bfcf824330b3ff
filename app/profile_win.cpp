// Private profile files and file system probes for the settings store.
#include "app/profile_win.h"
#include "framework/exceptions.h"
#include "framework/ansi.h"
#include "framework/handles.h"
#include "search/fileset.h"
#include "framework/winapp.h"

#include <windows.h>
#include <shlobj.h>
#include <algorithm>

namespace {

// GetPrivateProfileStringA cannot say how long a value is: grow until the copy is not cut.
std::string ReadProfile(const char* pszSection, const char* pszKey, const std::string& strPath) {
    // Starts at 1024 bytes and grows fourfold (1024, 4096, 16384, ...); once the buffer reaches
    // 1<<26 bytes it stops growing and returns what fits.
    std::string buf(1024, '\0');
    for (;;) {
        DWORD n = ::GetPrivateProfileStringA(pszSection, pszKey, "", buf.data(), static_cast<DWORD>(buf.size()),
                                             strPath.c_str());
        // A cut copy returns size-1 (one value) or size-2 (a list of names).
        if (n + 2 < buf.size() || buf.size() >= (1u << 26)) {
            // With 1024 bytes, n = 1021 passes because 1023 < 1024 and the text is cut to its 1021
            // characters; n = 1022 or 1023 counts as cut, so a value of exactly 1022 characters
            // costs one extra read.
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 4);
    }
}

} // namespace

std::vector<std::string> CWinProfileFiles::ReadKeyNames(const std::string& strSection, const std::string& strPath) {
    // A null key makes the call return the section's key names, separated by NULs.
    std::string list = ReadProfile(strSection.c_str(), nullptr, strPath);
    std::vector<std::string> names;
    // Splits on NULs, so "a\0b\0" yields a and b; empty pieces are skipped, and a missing last NUL
    // still ends the final name.
    for (std::size_t i = 0; i < list.size();) {
        std::size_t end = list.find('\0', i);
        if (end == std::string::npos) end = list.size();
        if (end > i) names.push_back(list.substr(i, end - i));
        i = end + 1;
    }
    return names;
}

std::string CWinProfileFiles::ReadValue(const std::string& strSection, const std::string& strKey,
                                        const std::string& strPath) {
    // A missing key reads as an empty string, the same as an empty value.
    return ReadProfile(strSection.c_str(), strKey.c_str(), strPath);
}

void CWinProfileFiles::WriteValue(const std::string& strSection, const std::string& strKey,
                                  const std::string& strValue, const std::string& strPath) {
    ::WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), strValue.c_str(), strPath.c_str());
}

// A null value removes the key's line.
void CWinProfileFiles::DeleteKey(const std::string& strSection, const std::string& strKey,
                                 const std::string& strPath) {
    ::WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), nullptr, strPath.c_str());
}

// A null key removes the whole section with all its keys.
void CWinProfileFiles::DeleteSection(const std::string& strSection, const std::string& strPath) {
    ::WritePrivateProfileStringA(strSection.c_str(), nullptr, nullptr, strPath.c_str());
}

// All three null makes the system write its cached copy of the file out.
void CWinProfileFiles::Flush(const std::string& strPath) {
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, strPath.c_str());
}

std::string CWinSettingsSystem::ResString(unsigned nId) { return LoadResString(nId); }

// The one lower-casing of paths: the code page's table, as the portable code has it (the system
// headers take the name AnsiLower for a macro).
std::string CWinSettingsSystem::LowerCase(const std::string& str) {
    // Works one byte at a time, so each byte of a multi-byte character goes through AnsiToLower
    // alone.
    std::string r = str;
    for (char& c : r)
        c = AnsiToLower(c);
    return r;
}

std::string CWinSettingsSystem::FullPath(const std::string& strPath) {
    char buf[MAX_PATH];
    // When the buffer is too small the call returns the size it needs, so n >= MAX_PATH counts as
    // failure and yields an empty string, as 0 does; the path need not exist.
    DWORD n = ::GetFullPathNameA(strPath.c_str(), MAX_PATH, buf, nullptr);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::string(buf, n);
}

CSettingsSystem::PathKind CWinSettingsSystem::Probe(const std::string& strFullPath, bool* pbPlain) {
    // Cleared first so it reads false for a missing path or a directory.
    if (pbPlain) *pbPlain = false;
    DWORD attr = ::GetFileAttributesA(strFullPath.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return PathKind::none;
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return PathKind::directory;
    // Only the DOS attribute bits count; FILE_ATTRIBUTE_NORMAL and newer bits would trip the test.
    if (pbPlain) *pbPlain = (attr & 0x37 & ~FILE_ATTRIBUTE_ARCHIVE) == 0;
    return PathKind::file;
}

CSettingsSystem::DriveKind CWinSettingsSystem::DriveType(char cDrive) {
    // Builds the root form "X:\" that the call expects; cDrive is not checked here, unlike in
    // IsKnownDrive.
    char root[] = {cDrive, ':', '\\', '\0'};
    switch (::GetDriveTypeA(root)) {
    case DRIVE_NO_ROOT_DIR: return DriveKind::noRoot;
    case DRIVE_REMOVABLE: return DriveKind::removable;
    case DRIVE_FIXED: return DriveKind::fixed;
    case DRIVE_REMOTE: return DriveKind::remote;
    case DRIVE_CDROM: return DriveKind::cdrom;
    case DRIVE_RAMDISK: return DriveKind::ramdisk;
    // DRIVE_UNKNOWN and any other value fall to unknown.
    default: return DriveKind::unknown;
    }
}

std::string CWinSettingsSystem::CurrentDirectory() {
    char buf[MAX_PATH];
    DWORD n = ::GetCurrentDirectoryA(MAX_PATH, buf);
    // Same size rule as FullPath: 0, or a needed size of MAX_PATH or more, gives an empty string.
    return n && n < MAX_PATH ? std::string(buf, n) : std::string();
}

std::string CWinSettingsSystem::WindowsDirectory() {
    char buf[MAX_PATH];
    UINT n = ::GetWindowsDirectoryA(buf, MAX_PATH);
    // A failed or too long answer falls back to c:\windows rather than to an empty string.
    return n && n < MAX_PATH ? std::string(buf, n) : std::string("c:\\windows");
}

bool CWinSettingsSystem::ChangeDirectory(const std::string& strDir) {
    return ::SetCurrentDirectoryA(strDir.c_str()) != 0;
}

bool CWinSettingsSystem::CanWrite(const std::string& strIniPath) {
    // Open for writing without changing anything; a file made only for the test is removed again.
    DWORD attr = ::GetFileAttributesA(strIniPath.c_str());
    bool bExisted = attr != INVALID_FILE_ATTRIBUTES;
    // OPEN_ALWAYS creates a missing file, so the test also covers creating in the folder; an
    // existing file's content is left as it is.
    CFileHandle h(::CreateFileA(strIniPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    // The handle is closed before the delete, so our own open handle does not hold up removing a
    // file made only for the test.
    h.Reset();
    if (!bExisted) ::DeleteFileA(strIniPath.c_str());
    return true;
}

std::string CWinSettingsSystem::UserIniPath() {
    char buf[MAX_PATH];
    // Empty when the per-user application data folder cannot be found.
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buf))) return {};
    std::string dir = std::string(buf) + "\\Orbeld";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    // The folder is made on each call if it is missing; an existing one is left as it is.
    return dir + "\\orbeld.ini";
}

bool CWinSettingsSystem::IsKnownDrive(char cDrive) {
    // Only ASCII letters can form a drive root.
    if (!((cDrive >= 'a' && cDrive <= 'z') || (cDrive >= 'A' && cDrive <= 'Z'))) return false;
    char root[] = {cDrive, ':', '\\', '\0'};
    // GetDriveTypeA gives 0 for unknown and 1 for no root, so only a drive with a real root
    // passes.
    return ::GetDriveTypeA(root) > DRIVE_NO_ROOT_DIR;
}

bool CWinSettingsSystem::IsExistingDirectory(const std::string& strPath) {
    DWORD attr = ::GetFileAttributesA(strPath.c_str());
    // A missing path returns false before the attribute test.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & DOSATTR_MASK & DOSATTR_DIRECTORY) != 0;
}

// Every entry, matched later by our own wildcard rules: the system's matching also tries the short
// alias and would let "*.htm" find x.html. No short names are asked for, and the entries come in
// large batches: a search over thousands of directories lists each of them.
std::vector<CDirEntry> CWinSettingsSystem::ListDirectory(const std::string& strDir) {
    std::vector<CDirEntry> aEntries;
    WIN32_FIND_DATAA fd;
    // Appending "*" needs strDir to end in a separator, so "c:\src\" lists c:\src; FindExInfoBasic
    // leaves the short name unfilled.
    CFindHandle hFind(::FindFirstFileExA((strDir + "*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // A missing or unreadable directory gives an empty list, the same as an empty directory.
    if (!hFind) return aEntries;
    do {
        const char* pszName = fd.cFileName;
        // Skips only the . and .. entries.
        if (pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'))) continue;
        CDirEntry entry;
        entry.m_strName = pszName;
        entry.m_nAttributes = fd.dwFileAttributes & DOSATTR_MASK;
        // Joins the two 32-bit halves, so high 1 and low 5 give 4294967301 bytes.
        entry.m_nSize = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        // Kept as the raw 64-bit FILETIME count, not converted to local time.
        entry.m_nWriteTime =
            (static_cast<std::uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) | fd.ftLastWriteTime.dwLowDateTime;
        aEntries.push_back(std::move(entry));
    } while (::FindNextFileA(hFind, &fd));
    return aEntries;
}

namespace {
[[noreturn]] void ThrowLastError(const std::string& strPath) {
    // Read first, before building the exception can change the thread's last error.
    long lError = static_cast<long>(::GetLastError());
    throw CFileException(CFileException::OsErrorToCause(lError), lError, strPath);
}
} // namespace

void CWinSettingsSystem::ReadFile(const std::string& strPath, std::size_t nMax, std::string& data) {
    // Other writers are kept out while the file is read.
    CFileHandle h(::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) ThrowLastError(strPath);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h, &size)) ThrowLastError(strPath);
    // A file over nMax is not read: data becomes nMax + 1 NULs, so the caller sees a size above
    // its limit.
    if (static_cast<unsigned long long>(size.QuadPart) > nMax) {
        data.assign(nMax + 1, '\0'); // too large: refused before anything is read
        return;
    }
    data.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < data.size()) {
        // Reads at most 16 MiB per call so the count fits a DWORD; a 40 MiB file takes reads of
        // 16, 16 and 8 MiB.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24)), n = 0;
        // A read that returns no bytes before the expected end means the file got shorter; it is
        // reported as a hard I/O error.
        if (!::ReadFile(h, data.data() + done, chunk, &n, nullptr) || n == 0)
            throw CFileException(CFileException::hardIO, static_cast<long>(::GetLastError()), strPath);
        done += n;
    }
}

void CWinSettingsSystem::CreateNewFile(const std::string& strPath) {
    CFileHandle h(
        ::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // CREATE_NEW fails on an existing file, which throws; on success the new empty file is closed
    // when h leaves scope.
    if (!h) ThrowLastError(strPath);
}

namespace {
// Streams a file opened by OpenRead and owns its handle, which closes with the object.
class CWinByteSource : public CByteSource {
public:
    CWinByteSource(CFileHandle&& file, std::string strPath)
        : m_file(std::move(file)), m_strPath(std::move(strPath)) {}
    std::size_t Read(char* pBuffer, std::size_t nMax) override {
        DWORD n = 0;
        // Asks for at most 1 GiB so the count fits a DWORD; a short count is returned as is, and 0
        // means the end of the file.
        DWORD nWant = static_cast<DWORD>(std::min<std::size_t>(nMax, 1u << 30));
        if (!::ReadFile(m_file, pBuffer, nWant, &n, nullptr)) ThrowLastError(m_strPath);
        return n;
    }

private:
    CFileHandle m_file;
    std::string m_strPath; // for the report of a read error
};
} // namespace

std::unique_ptr<CByteSource> CWinSettingsSystem::OpenRead(const std::string& strPath) {
    // FILE_SHARE_READ keeps writers out while the source lives; the sequential-scan flag tells the
    // cache to read ahead.
    CFileHandle h(::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h) ThrowLastError(strPath);
    // The path is copied into the source for its error reports.
    return std::make_unique<CWinByteSource>(std::move(h), strPath);
}
