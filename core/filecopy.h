// Copying a file so that no file is ever lost: through a temporary file beside the destination,
// over a narrow seam of file operations that tests fake. Manage Files and the windows' own copies
// both use it. Portable.
#pragma once

#include "core/filesystem.h"

#include <cstdint>
#include <memory>
#include <string>

// Copying moves data through one buffer of this size at most; a smaller file gets one just large
// enough to take it whole in one read. Large blocks halve the calls a large file costs.
constexpr std::size_t MANAGE_COPY_BLOCK = 1 << 20;

// What a file is: its full path, DOS attribute byte (masked), size and times (FILETIME ticks).
struct CManageStatus {
    std::string m_strFullPath;
    unsigned m_nAttributes = 0;
    std::uint64_t m_nSize = 0;
    std::uint64_t m_nCreateTime = 0, m_nAccessTime = 0, m_nWriteTime = 0;
};

// A new file being written; Close flushes it. Both throw CFileException.
class CByteSink {
public:
    virtual ~CByteSink() = default;
    virtual void Write(const char* pData, std::size_t nLength) = 0;
    virtual void Close() = 0;
};

// The file operations of a safe copy and of Manage Files; every one throws CFileException on failure.
class CManageFileOps {
public:
    virtual ~CManageFileOps() = default;
    // The status of a name relative to the current directory; false when nothing is there, the
    // name has a wildcard or no full path can be formed.
    virtual bool GetStatus(const std::string& strName, CManageStatus& status) = 0;
    // Whether two existing full paths are the same file (links and other spellings included).
    virtual bool SameFile(const std::string& strA, const std::string& strB) = 0;
    virtual std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) = 0;
    // Creates a file of a new name in a directory ("QXT" prefix); its path goes to strPath.
    virtual std::unique_ptr<CByteSink> CreateTemp(const std::string& strDir, std::string& strPath) = 0;
    // Moves all of a source's bytes into a new file by the system's own means, where it has one
    // for the two (in the kernel, without our buffer); false when it has none and nothing was
    // moved, and the copy then goes through a buffer.
    virtual bool CopyContents(CByteSource& /*in*/, CByteSink& /*out*/) { return false; }
    // Gives a file the times and attribute byte of a status.
    virtual void SetTimesAndAttributes(const std::string& strPath, const CManageStatus& status) = 0;
    virtual void Remove(const std::string& strPath) = 0;
    // Moves a file to a new name in one step; bReplace lets it take the place of an existing file.
    virtual void Rename(const std::string& strFrom, const std::string& strTo, bool bReplace) = 0;
    // Sets the modification time to now, keeping contents and attributes.
    virtual void Touch(const std::string& strPath) = 0;
};

// Copies one file through a temporary file beside the destination, which replaces the
// destination only once it is whole and carries the source's times and attributes; a failure
// leaves the destination as it was and removes the temporary file. Throws CFileException naming
// the file at fault.
void CopyFileSafely(CManageFileOps& ops, const CManageStatus& source, const std::string& strDest, bool bReplace);
