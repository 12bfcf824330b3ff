// Writing a user's file without losing it: a temporary file, flushed, that replaces the original.
#include "edit/safesave.h"
#include "edit/textfile.h"
#include "framework/handles.h"

#include <algorithm>

// Null unless a test sets it, so normal saves never call it.
bool (*g_pfnSaveFault)(const std::string&) = nullptr;

namespace {

[[noreturn]] void ThrowLastError(const std::string& strPath) {
    long lError = static_cast<long>(::GetLastError());
    throw CFileException(CFileException::OsErrorToCause(lError), lError, strPath);
}

std::string DirectoryPart(const std::string& strPath) {
    std::size_t slash = strPath.find_last_of("\\/");
    if (slash != std::string::npos) return strPath.substr(0, slash + 1);
    if (strPath.size() >= 2 && strPath[1] == ':') return strPath.substr(0, 2);
    // A bare file name puts the temporary file in the current directory, where that name is saved.
    return ".";
}

} // namespace

void WriteFileSafely(const std::string& strPath, std::string_view data, bool bBackup) {
    // A read-only file is not replaced behind the user's back (renaming over it would succeed).
    DWORD attr = ::GetFileAttributesA(strPath.c_str());
    // A directory is refused as well, and with the same access-denied cause.
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, strPath);
    char temp[MAX_PATH];
    // The temporary file is created in the target's directory. The final move is then a rename on
    // the same volume, never a copy across drives.
    if (!::GetTempFileNameA(DirectoryPart(strPath).c_str(), "QXT", 0, temp)) ThrowLastError(strPath);
    struct CTempRemover { // whatever happens, no temporary file is left behind
        std::string path;
        // The destructor runs on every exit, including each throw below, so a failed save deletes
        // the temporary file.
        ~CTempRemover() {
            if (!path.empty()) ::DeleteFileA(path.c_str());
        }
    } remover{temp};
    {
        CFileHandle h(::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) ThrowLastError(strPath);
        std::size_t done = 0;
        while (done < data.size()) {
            // Each write is at most 16,777,216 bytes (1 << 24), so the byte count always fits a
            // DWORD.
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24)), n = 0;
            if (!::WriteFile(h, data.data() + done, chunk, &n, nullptr) || n != chunk) ThrowLastError(strPath);
            done += n;
        }
        // Flushing before the rename puts the new bytes on disk before they replace the original.
        if (!::FlushFileBuffers(h)) ThrowLastError(strPath);
    }
    // The simulated failure comes after the temporary file is complete, with error code -1 and the
    // original still untouched.
    if (g_pfnSaveFault && g_pfnSaveFault(temp)) throw CFileException(CFileException::hardIO, -1, strPath);
    bool bExisted = ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    std::string backup;
    if (bBackup && bExisted) {
        // An old backup is made writable and deleted first, so even a read-only backup can be
        // replaced.
        backup = BackupName(strPath);
        ::SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(backup.c_str());
        if (!::MoveFileExA(strPath.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH))
            backup.clear(); // no backup, but the save itself can still go ahead safely
    }
    // The error is taken before restoring the backup, so the thrown cause is the rename's own.
    // With the backup moved back, the original name holds the old file again.
    if (!::MoveFileExA(temp, strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD err = ::GetLastError();
        if (!backup.empty()) ::MoveFileExA(backup.c_str(), strPath.c_str(), MOVEFILE_WRITE_THROUGH);
        throw CFileException(CFileException::OsErrorToCause(static_cast<long>(err)), static_cast<long>(err), strPath);
    }
    // The temporary file now is the saved file, so the remover must not delete it.
    remover.path.clear();
}
