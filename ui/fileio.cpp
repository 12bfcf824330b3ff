// Reading and writing files, and shared file services.
#include "ui/fileio.h"
#include "framework/ansi.h"
#include "framework/handles.h"
#include "resources/resource.h"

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
