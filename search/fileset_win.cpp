// The file system behind file sets: directory listing, full paths, attributes and drives.
#include "search/fileset.h"

#include "framework/handles.h"

#include <windows.h>

namespace {

// Answers the file sets' questions through the ANSI Win32 calls; SystemFileSet hands out its
// single instance.
class CWinFileSetSystem : public CFileSetSystem {
public:
    std::string FullPath(const std::string& strName) override {
        char buf[MAX_PATH];
        DWORD n = ::GetFullPathNameA(strName.c_str(), MAX_PATH, buf, nullptr);
        // When the buffer is too small, GetFullPathNameA returns the size it needs, counting the
        // terminator, so a result of MAX_PATH or more has not fitted; the empty result makes
        // Expand keep the name as joined.
        if (n == 0 || n >= MAX_PATH) return {};
        return std::string(buf, n);
    }

    // Every entry, matched later by our own wildcard rules: the system's matching also tries the
    // short alias and would let "*.htm" find x.html.
    std::vector<CDirEntry> ListDirectory(const std::string& strDir) override {
        std::vector<CDirEntry> aEntries;
        WIN32_FIND_DATAA fd;
        // Expand passes a directory part that is empty or ends in a separator or colon, so
        // appending "*" lists that directory; an empty part lists the current one.
        CFindHandle hFind(::FindFirstFileA((strDir + "*").c_str(), &fd));
        if (!hFind) return aEntries;
        do {
            const char* pszName = fd.cFileName;
            // Skips the "." and ".." entries.
            if (pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0')))
                continue;
            CDirEntry entry;
            entry.m_strName = pszName;
            entry.m_nAttributes = fd.dwFileAttributes & DOSATTR_MASK;
            // Joins the two 32-bit halves: high 1, low 0 gives 4294967296.
            entry.m_nSize = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
            entry.m_nWriteTime = (static_cast<std::uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) |
                                 fd.ftLastWriteTime.dwLowDateTime;
            aEntries.push_back(std::move(entry));
        } while (::FindNextFileA(hFind, &fd));
        return aEntries;
    }

    bool IsExistingDirectory(const std::string& strPath) override {
        DWORD attr = ::GetFileAttributesA(strPath.c_str());
        return attr != INVALID_FILE_ATTRIBUTES && (attr & DOSATTR_MASK & DOSATTR_DIRECTORY) != 0;
    }

    bool IsKnownDrive(char cDrive) override {
        if (!((cDrive >= 'a' && cDrive <= 'z') || (cDrive >= 'A' && cDrive <= 'Z'))) return false;
        char root[] = {cDrive, ':', '\\', '\0'};
        // DRIVE_UNKNOWN and DRIVE_NO_ROOT_DIR are the two lowest values, so anything above them is
        // an existing drive.
        return ::GetDriveTypeA(root) > DRIVE_NO_ROOT_DIR;
    }
};

} // namespace

CFileSetSystem& SystemFileSet() {
    static CWinFileSetSystem s_system;
    return s_system;
}
