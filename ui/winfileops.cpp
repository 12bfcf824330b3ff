// The safe copy's and Manage Files' file operations on the real file system.
#include "ui/winfileops.h"
#include "framework/exceptions.h"
#include "framework/handles.h"

#include <algorithm>

namespace {

// Reads the system's last error before anything else can change it, maps it to a cause and throws
// it with the path for the report.
[[noreturn]] void ThrowLastError(const std::string& strPath) {
    DWORD err = ::GetLastError();
    throw CFileException(CFileException::OsErrorToCause(static_cast<long>(err)), static_cast<long>(err), strPath);
}

// Ticks joins a FILETIME's two 32-bit halves into one 64-bit count and FileTime splits it back,
// low half first, so FileTime(Ticks(ft)) gives ft again; for example high 1 and low 2 give
// 4294967298.
std::uint64_t Ticks(const FILETIME& ft) { return (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }
FILETIME FileTime(std::uint64_t n) { return {static_cast<DWORD>(n), static_cast<DWORD>(n >> 32)}; }

// A byte source over a handle it owns; each Read asks for at most 1 GiB (1u << 30) so the count
// fits the DWORD the system takes, and returns what the read gave, 0 at the end of the file.
class CWinByteSource : public CByteSource {
public:
    explicit CWinByteSource(CFileHandle h, std::string strPath) : m_h(std::move(h)), m_strPath(std::move(strPath)) {}
    std::size_t Read(char* p, std::size_t nMax) override {
        DWORD n = 0;
        if (!::ReadFile(m_h, p, static_cast<DWORD>(std::min<std::size_t>(nMax, 1u << 30)), &n, nullptr))
            ThrowLastError(m_strPath);
        return n;
    }

private:
    CFileHandle m_h;
    std::string m_strPath;
};

// A byte sink over a handle it owns. A write that reports success but wrote fewer bytes is taken
// as a full disk. Close flushes before closing so that bytes that cannot reach the disk raise an
// error instead of being lost.
class CWinByteSink : public CByteSink {
public:
    CWinByteSink(CFileHandle h, std::string strPath) : m_h(std::move(h)), m_strPath(std::move(strPath)) {}
    void Write(const char* p, std::size_t n) override {
        DWORD nDone = 0;
        if (!::WriteFile(m_h, p, static_cast<DWORD>(n), &nDone, nullptr)) ThrowLastError(m_strPath);
        if (nDone != n) throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strPath);
    }
    void Close() override {
        if (!::FlushFileBuffers(m_h)) ThrowLastError(m_strPath);
        m_h.Reset();
    }

private:
    CFileHandle m_h;
    std::string m_strPath;
};

} // namespace

// Answers false instead of throwing when the name is empty, holds a wildcard, cannot be made whole
// or names nothing; st is filled only when the answer is true.
bool CWinManageOps::GetStatus(const std::string& strName, CManageStatus& st) {
    if (strName.empty() || strName.find_first_of("?*") != std::string::npos) return false;
    std::string full = m_fs.FullPath(strName);
    if (full.empty()) return false;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(full.c_str(), GetFileExInfoStandard, &data)) return false;
    // A directory's trailing backslash goes, except on a root such as "c:\" (three characters),
    // which needs it.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    st.m_strFullPath = full;
    st.m_nAttributes = data.dwFileAttributes & DOSATTR_MASK;
    st.m_nSize = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    st.m_nCreateTime = Ticks(data.ftCreationTime);
    st.m_nAccessTime = Ticks(data.ftLastAccessTime);
    st.m_nWriteTime = Ticks(data.ftLastWriteTime);
    return true;
}

// Two paths are the same file when they open onto the same volume serial number and file index,
// whatever their spelling or hard link; a path that cannot be opened gives false. Access 0 with
// full sharing asks only for the identity, and FILE_FLAG_BACKUP_SEMANTICS lets a directory be
// opened too.
bool CWinManageOps::SameFile(const std::string& strA, const std::string& strB) {
    auto id = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        CFileHandle h(::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return h && ::GetFileInformationByHandle(h, &info);
    };
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return id(strA, a) && id(strB, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

std::unique_ptr<CByteSource> CWinManageOps::OpenRead(const std::string& strPath) {
    CFileHandle h(::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h) ThrowLastError(strPath);
    return std::make_unique<CWinByteSource>(std::move(h), strPath);
}

// GetTempFileNameA with 0 creates the empty file itself, so the open truncates that file, with no
// sharing while the sink holds it. strPath is set before the open so the caller has the name; if
// the open fails, the empty file is deleted before the throw.
std::unique_ptr<CByteSink> CWinManageOps::CreateTemp(const std::string& strDir, std::string& strPath) {
    char name[MAX_PATH] = "";
    if (!::GetTempFileNameA(strDir.c_str(), "QXT", 0, name)) ThrowLastError(strDir);
    strPath = name;
    CFileHandle h(::CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) {
        ::DeleteFileA(name);
        ThrowLastError(strPath);
    }
    return std::make_unique<CWinByteSink>(std::move(h), strPath);
}

void CWinManageOps::SetTimesAndAttributes(const std::string& strPath, const CManageStatus& st) {
    {
        CFileHandle h(::CreateFileA(strPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    0, nullptr));
        FILETIME c = FileTime(st.m_nCreateTime), a = FileTime(st.m_nAccessTime), w = FileTime(st.m_nWriteTime);
        if (!h || !::SetFileTime(h, &c, &a, &w)) ThrowLastError(strPath);
    }
    // Only read-only and archive carry over; with neither, FILE_ATTRIBUTE_NORMAL clears the rest.
    // For example, read-only with hidden gives read-only alone.
    DWORD attr = st.m_nAttributes & (DOSATTR_READONLY | DOSATTR_ARCHIVE);
    if (!::SetFileAttributesA(strPath.c_str(), attr ? attr : FILE_ATTRIBUTE_NORMAL)) ThrowLastError(strPath);
}

void CWinManageOps::Remove(const std::string& strPath) {
    if (!::DeleteFileA(strPath.c_str())) ThrowLastError(strPath);
}

// Without bReplace, an existing target makes the move fail; the error names the target.
void CWinManageOps::Rename(const std::string& strFrom, const std::string& strTo, bool bReplace) {
    if (!::MoveFileExA(strFrom.c_str(), strTo.c_str(), bReplace ? MOVEFILE_REPLACE_EXISTING : 0))
        ThrowLastError(strTo);
}

// Sets only the last-write time, to the current system time. The creation and access times are
// passed as null, so they stay as they were.
void CWinManageOps::Touch(const std::string& strPath) {
    CFileHandle h(::CreateFileA(strPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    if (!h || !::SetFileTime(h, nullptr, nullptr, &now)) ThrowLastError(strPath);
}
