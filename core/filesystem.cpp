// Defaults of the file-system seam and path helpers built on it.
#include "core/filesystem.h"
#include "framework/exceptions.h"

// The base file operations fail as a system with no files would: reading and opening report
// fileNotFound and creating reports accessDenied, each with the path, so a fake overrides only
// what it uses. The path helpers treat backslash paths as plain strings; only FullLowerPath goes
// through the file system.
void CFileSystem::ReadFile(const std::string& strPath, std::size_t, std::string&) {
    throw CFileException(CFileException::fileNotFound, 0, strPath);
}

void CFileSystem::CreateNewFile(const std::string& strPath) {
    throw CFileException(CFileException::accessDenied, 0, strPath);
}

std::unique_ptr<CByteSource> CFileSystem::OpenRead(const std::string& strPath) {
    throw CFileException(CFileException::fileNotFound, 0, strPath);
}

bool FullLowerPath(CFileSystem& fs, const std::string& strName, std::string& strPath) {
    std::string full = fs.FullPath(strName);
    // An empty full path means none could be formed, so the caller still gets the name to work
    // with.
    if (full.empty()) {
        strPath = strName;
        return false;
    }
    strPath = fs.LowerCase(full);
    return true;
}

bool DirectoryOf(const std::string& strPath, std::string& strDir) {
    std::size_t slash = strPath.find_last_of('\\');
    if (slash != std::string::npos) {
        strDir = strPath.substr(0, slash + 1);
        return true;
    }
    // No backslash but a drive colon: "c:x.c" gives "c:", a name relative to that drive's current
    // directory.
    if (strPath.size() >= 2 && strPath[1] == ':') {
        strDir = strPath.substr(0, 2);
        return true;
    }
    strDir.clear();
    return false;
}

bool IsRootedPath(std::string_view name) {
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

std::string PathInDirectory(const std::string& strDir, const std::string& strName) {
    // Prepending nothing to a rooted name keeps "d:x.c" from becoming "c:\src\d:x.c".
    if (IsRootedPath(strName) || strDir.empty()) return strName;
    return strDir + (strDir.back() == '\\' ? "" : "\\") + strName;
}
