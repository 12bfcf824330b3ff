// Reading and writing files, and shared file services.
#include "edit/fileio.h"
#include "framework/ansi.h"
#include "framework/handles.h"
#include "resources/resource.h"

bool (*g_pfnSaveFault)(const std::string&) = nullptr;

namespace {

CFileException::Cause LastCause() { return CFileException::OsErrorToCause(static_cast<long>(::GetLastError())); }

// The system's last error as the file exception of this path.
[[noreturn]] void ThrowLastError(const std::string& strPath) {
    long lError = static_cast<long>(::GetLastError());
    throw CFileException(CFileException::OsErrorToCause(lError), lError, strPath);
}

bool Exists(const std::string& strPath) { return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

// ---- writing ----

void WriteFileSafely(const std::string& strPath, std::string_view data, bool bBackup) {
    // A read-only file is not replaced behind the user's back (renaming over it would succeed).
    DWORD attr = ::GetFileAttributesA(strPath.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, strPath);
    std::string dir;
    if (!DirectoryOf(strPath, dir)) dir = ".";
    char temp[MAX_PATH];
    if (!::GetTempFileNameA(dir.c_str(), "QXT", 0, temp))
        ThrowLastError(strPath);
    struct CTempRemover { // whatever happens, no temporary file is left behind
        std::string path;
        ~CTempRemover() {
            if (!path.empty()) ::DeleteFileA(path.c_str());
        }
    } remover{temp};
    {
        CFileHandle h(::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) ThrowLastError(strPath);
        std::size_t done = 0;
        while (done < data.size()) {
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24)), n = 0;
            if (!::WriteFile(h, data.data() + done, chunk, &n, nullptr) || n != chunk)
                ThrowLastError(strPath);
            done += n;
        }
        if (!::FlushFileBuffers(h)) ThrowLastError(strPath);
    }
    if (g_pfnSaveFault && g_pfnSaveFault(temp)) throw CFileException(CFileException::hardIO, -1, strPath);
    bool bExisted = Exists(strPath);
    std::string backup;
    if (bBackup && bExisted) {
        backup = BackupName(strPath);
        ::SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(backup.c_str());
        if (!::MoveFileExA(strPath.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH))
            backup.clear(); // no backup, but the save itself can still go ahead safely
    }
    if (!::MoveFileExA(temp, strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD err = ::GetLastError();
        if (!backup.empty()) ::MoveFileExA(backup.c_str(), strPath.c_str(), MOVEFILE_WRITE_THROUGH);
        throw CFileException(CFileException::OsErrorToCause(static_cast<long>(err)), static_cast<long>(err), strPath);
    }
    remover.path.clear();
}

// ---- file services ----

unsigned long long GetFileTime(const std::string& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA fad;
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &fad)) return 0;
    return (static_cast<unsigned long long>(fad.ftLastWriteTime.dwHighDateTime) << 32) |
           fad.ftLastWriteTime.dwLowDateTime;
}

int IsNewerThan(const std::string& strPath, unsigned long long recorded) {
    unsigned long long now = GetFileTime(strPath);
    if (now == 0) return 0;
    return now > recorded ? 1 : now < recorded ? -1 : 0;
}

std::string TempFileName(const char* pszExtension) {
    char dir[MAX_PATH], name[MAX_PATH];
    DWORD n = ::GetTempPathA(MAX_PATH, dir);
    if (n == 0 || n >= MAX_PATH || !::GetTempFileNameA(dir, "QXT", 0, name)) return {};
    std::string path = AnsiLower(name);
    if (pszExtension && path.size() > 3) {
        std::string renamed = path.substr(0, path.size() - 3) + pszExtension;
        if (::MoveFileA(path.c_str(), renamed.c_str())) path = renamed;
    }
    return path;
}

bool WriteTextFile(CHost& host, const std::string& strPath, std::string_view text) {
    try {
        WriteFileSafely(strPath, text, false);
        return true;
    } catch (const CFileException& e) {
        host.ReportFileError(strPath, e.m_cause);
        return false;
    }
}

namespace qx {

bool DeleteFile(CHost& host, const std::string& strPath) {
    if (::DeleteFileA(strPath.c_str())) return true;
    host.ReportFileError(strPath, LastCause());
    return false;
}

bool CopyFile(CHost& host, const std::string& strSource, const std::string& strDest) {
    std::string src, dst;
    host.FullPath(strSource, src);
    host.FullPath(strDest, dst);
    if (src == dst) { // copying a file onto itself would truncate it
        host.ReportFileError(strDest, CFileException::accessDenied);
        return false;
    }
    CFileHandle in(::CreateFileA(strSource.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in) {
        host.ReportFileError(strSource, LastCause());
        return false;
    }
    CFileHandle out(::CreateFileA(strDest.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!out) {
        host.ReportFileError(strDest, LastCause());
        return false;
    }
    std::string buf(65535, '\0');
    for (;;) {
        DWORD n = 0, written = 0;
        if (!::ReadFile(in, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) {
            CFileException::Cause cause = LastCause();
            out.Reset();
            ::DeleteFileA(strDest.c_str()); // no half copy is left behind
            host.ReportFileError(strSource, cause);
            return false;
        }
        if (n == 0) break;
        if (!::WriteFile(out, buf.data(), n, &written, nullptr) || written != n) {
            CFileException::Cause cause = LastCause();
            out.Reset();
            ::DeleteFileA(strDest.c_str());
            host.ReportFileError(strDest, cause);
            return false;
        }
    }
    return true;
}

} // namespace qx
