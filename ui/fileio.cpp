// Reading and writing files, and shared file services.
#include "ui/fileio.h"
#include "framework/ansi.h"
#include "framework/handles.h"
#include "resources/resource.h"
#include "ui/winfileops.h"

#include <new>

namespace {

CFileException::Cause LastCause() { return CFileException::OsErrorToCause(static_cast<long>(::GetLastError())); }

} // namespace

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
    CWinManageOps ops(host.Files());
    // Only the bytes are copied: the copy is a new file of now, plain, so that the next copy to
    // the same name may replace it; times 0 leave the ones the writing gave.
    CManageStatus source;
    source.m_strFullPath = src.empty() ? strSource : src;
    try {
        CopyFileSafely(ops, source, dst.empty() ? strDest : dst, true);
        return true;
    } catch (const CFileException& e) {
        // Named as the caller named them: the source when it could not be read, else the copy.
        host.ReportFileError(e.m_strFileName == source.m_strFullPath ? strSource : strDest, e.m_cause);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
    }
    return false;
}

} // namespace qx
