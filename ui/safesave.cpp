// Writing a user's file without losing it: replaced by a temporary file, or copied and written in place.
#include "ui/safesave.h"
#include "framework/handles.h"
#include "text/textfile.h"

#include <algorithm>
#include <vector>

namespace {

bool RunningUnderWine() {
    return ::GetProcAddress(::GetModuleHandleA("ntdll"), "wine_get_version") != nullptr;
}

} // namespace

bool (*g_pfnSaveFault)(const std::string&) = nullptr;
bool g_bSaveInPlace = RunningUnderWine();

namespace {

// Attributes that belong to the file rather than to its text; read-only is refused earlier.
constexpr DWORD CARRIED_ATTRIBUTES =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

CFileException::Cause LastCause() {
    return CFileException::OsErrorToCause(static_cast<long>(::GetLastError()));
}

[[noreturn]] void ThrowError(const std::string& strPath, DWORD err) {
    throw CFileException(CFileException::OsErrorToCause(static_cast<long>(err)), static_cast<long>(err),
                         strPath);
}
[[noreturn]] void ThrowLastError(const std::string& strPath) {
    ThrowError(strPath, ::GetLastError());
}

// A file of our own that goes on every way out unless it is released.
class CTempFile {
public:
    CTempFile() = default;
    ~CTempFile() {
        if (!m_strPath.empty()) ::DeleteFileA(m_strPath.c_str());
    }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    void Own(std::string strPath) { m_strPath = std::move(strPath); }
    void Release() { m_strPath.clear(); }

private:
    std::string m_strPath;
};

// The file as it was before the save.
struct COldFile {
    std::string strPath; // where the text lives: the target when the name is a symbolic link
    DWORD attr = INVALID_FILE_ATTRIBUTES;
    DWORD nLinks = 1;           // its names (hard links)
    std::vector<char> security; // its DACL, self-relative; empty when it could not be read
    bool Exists() const { return attr != INVALID_FILE_ATTRIBUTES; }
};

// "\\?\c:\x" and "\\?\UNC\server\share\x" in the form the rest of the program uses.
std::string PlainPath(std::string path) {
    if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
    if (path.rfind("\\\\?\\", 0) == 0) path.erase(0, 4);
    return path;
}

std::string DirectoryPart(const std::string& strPath) {
    std::size_t slash = strPath.find_last_of("\\/");
    if (slash != std::string::npos) return strPath.substr(0, slash + 1);
    if (strPath.size() >= 2 && strPath[1] == ':') return strPath.substr(0, 2);
    return ".";
}

COldFile ExamineOldFile(const std::string& strPath) {
    COldFile old;
    old.strPath = strPath;
    // Opening follows a symbolic link, so the handle names the file that holds the text.
    CFileHandle h(::CreateFileA(strPath.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h) {
        char finalPath[MAX_PATH * 2];
        DWORD n = ::GetFinalPathNameByHandleA(h, finalPath, sizeof finalPath,
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n > 0 && n < sizeof finalPath) {
            std::string target = PlainPath(std::string(finalPath, n));
            // The same name in another case stays as given: the program keeps its paths lower-case.
            if (::lstrcmpiA(target.c_str(), strPath.c_str()) != 0) old.strPath = target;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (::GetFileInformationByHandle(h, &info)) old.nLinks = info.nNumberOfLinks;
    }
    old.attr = ::GetFileAttributesA(old.strPath.c_str());
    if (old.Exists()) {
        DWORD nNeed = 0;
        ::GetFileSecurityA(old.strPath.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &nNeed);
        old.security.resize(nNeed);
        if (nNeed == 0 || !::GetFileSecurityA(old.strPath.c_str(), DACL_SECURITY_INFORMATION,
                                              old.security.data(), nNeed, &nNeed))
            old.security.clear();
    }
    return old;
}

void WriteAll(HANDLE h, std::string_view data, const std::string& strPath) {
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 24)), n = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &n, nullptr) || n != chunk) ThrowLastError(strPath);
        done += n;
    }
}

// Copies a file's bytes and flushes them, into a new file or over the existing file itself
// (bInPlace: the same file, so its links, attributes and security stay).
void CopyBytes(const std::string& strFrom, const std::string& strTo, bool bInPlace) {
    CFileHandle in(::CreateFileA(strFrom.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in) ThrowLastError(strFrom);
    CFileHandle out(::CreateFileA(strTo.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  bInPlace ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) ThrowLastError(strTo);
    char buf[65536]; // on the stack: restoring a file must not fail for want of memory
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(in, buf, sizeof buf, &n, nullptr)) ThrowLastError(strFrom);
        if (n == 0) break;
        WriteAll(out, std::string_view(buf, n), strTo);
    }
    if (!::SetEndOfFile(out) || !::FlushFileBuffers(out)) ThrowLastError(strTo);
}

// Frees the backup's name for a new backup; false, with the system's error, when it cannot be.
bool ClearBackupName(const std::string& strBackup) {
    DWORD attr = ::GetFileAttributesA(strBackup.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return true;
    if (attr & FILE_ATTRIBUTE_DIRECTORY) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    ::SetFileAttributesA(strBackup.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileA(strBackup.c_str()) != 0;
}

// Creates a temporary file beside the target, open for writing; the system's error when the
// directory takes none.
DWORD CreateTempBeside(const std::string& strTarget, CTempFile& owner, std::string& strTemp, CFileHandle& h) {
    char temp[MAX_PATH];
    if (!::GetTempFileNameA(DirectoryPart(strTarget).c_str(), "QXT", 0, temp)) return ::GetLastError();
    // Wine returns a name even when it could not create the file: own only what is there.
    if (::GetFileAttributesA(temp) != INVALID_FILE_ATTRIBUTES) owner.Own(temp);
    h.Reset(::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return ::GetLastError();
    owner.Own(temp);
    strTemp = temp;
    return ERROR_SUCCESS;
}

void ReplaceByRename(COldFile& old, const std::string& strPath, std::string_view data, bool bBackup,
                     CTempFile& temp, const std::string& strTemp, CFileHandle& h, CSaveResult& result) {
    WriteAll(h, data, strPath);
    if (!::FlushFileBuffers(h)) ThrowLastError(strPath);
    h.Reset();
    if (old.Exists()) {
        if (old.attr & CARRIED_ATTRIBUTES)
            ::SetFileAttributesA(strTemp.c_str(), (old.attr & CARRIED_ATTRIBUTES) | FILE_ATTRIBUTE_ARCHIVE);
        // Otherwise the new file has the directory's default security; a refusal costs only that.
        if (!old.security.empty())
            ::SetFileSecurityA(strTemp.c_str(), DACL_SECURITY_INFORMATION, old.security.data());
    }
    if (g_pfnSaveFault && g_pfnSaveFault(strTemp)) throw CFileException(CFileException::hardIO, -1, strPath);
    std::string backup;
    if (bBackup && old.Exists()) {
        backup = BackupName(old.strPath);
        if (!ClearBackupName(backup) ||
            !::MoveFileExA(old.strPath.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH)) {
            result.strBackup = backup;
            result.backupCause = LastCause();
            backup.clear(); // no backup, but the save itself can still go ahead safely
        }
    }
    if (!::MoveFileExA(strTemp.c_str(), old.strPath.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD err = ::GetLastError();
        if (!backup.empty()) ::MoveFileExA(backup.c_str(), old.strPath.c_str(), MOVEFILE_WRITE_THROUGH);
        ThrowError(strPath, err);
    }
    temp.Release();
}

void WriteInPlace(const COldFile& old, const std::string& strPath, std::string_view data, bool bBackup,
                  CSaveResult& result) {
    // First a whole copy of the old text: the backup, or a temporary copy when there is none.
    std::string copy;
    CTempFile tempCopy;
    if (bBackup) {
        std::string backup = BackupName(old.strPath);
        if (!ClearBackupName(backup)) {
            result.strBackup = backup;
            result.backupCause = LastCause();
        } else {
            try {
                CopyBytes(old.strPath, backup, false);
                copy = backup;
            } catch (const CFileException& e) {
                ::DeleteFileA(backup.c_str()); // a part of a copy is no backup
                result.strBackup = backup;
                result.backupCause = e.m_cause;
            }
        }
    }
    if (copy.empty()) {
        char dir[MAX_PATH], name[MAX_PATH];
        DWORD n = ::GetTempPathA(MAX_PATH, dir);
        if (n == 0 || n >= MAX_PATH || !::GetTempFileNameA(dir, "QXT", 0, name)) ThrowLastError(strPath);
        tempCopy.Own(name);
        CopyBytes(old.strPath, name, false); // a failure here has written nothing
        copy = name;
    }

    CFileHandle h(::CreateFileA(old.strPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) ThrowLastError(strPath); // nothing written: the file is whole
    // Puts the old text back; when even that fails the copy is kept, as it holds the only whole text.
    auto restore = [&] {
        h.Reset();
        try {
            CopyBytes(copy, old.strPath, true);
            return true;
        } catch (...) {
            tempCopy.Release();
            return false;
        }
    };
    try {
        WriteAll(h, data, strPath);
        if (!::SetEndOfFile(h)) ThrowLastError(strPath);
        if (g_pfnSaveFault && g_pfnSaveFault(old.strPath))
            throw CFileException(CFileException::hardIO, -1, strPath);
        if (!::FlushFileBuffers(h)) ThrowLastError(strPath);
    } catch (const CFileException& e) {
        if (!restore()) throw CFileException(e.m_cause, e.m_lOsError, copy);
        throw;
    } catch (...) {
        restore();
        throw;
    }
}

} // namespace

CSaveResult WriteFileSafely(const std::string& strPath, std::string_view data, bool bBackup) {
    COldFile old = ExamineOldFile(strPath);
    // A read-only file is not replaced behind the user's back (renaming over it would succeed).
    if (old.Exists() && (old.attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, strPath);
    CSaveResult result;
    // Replacing a file with other names would part it from them: those are written in place,
    // like every existing file under Wine.
    if (old.nLinks <= 1 && !(g_bSaveInPlace && old.Exists())) {
        CTempFile temp;
        std::string strTemp;
        CFileHandle h;
        DWORD err = CreateTempBeside(old.strPath, temp, strTemp, h);
        if (err == ERROR_SUCCESS) {
            ReplaceByRename(old, strPath, data, bBackup, temp, strTemp, h, result);
            return result;
        }
        if (!old.Exists()) ThrowError(strPath, err);
    }
    WriteInPlace(old, strPath, data, bBackup, result);
    return result;
}
