// Copy, delete, rename and touch over a list of files: destination names, the questions and the
// copy that never loses a file, over a narrow seam of file operations that tests fake. Portable.
#pragma once

#include "core/host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The longest full path the program takes (the system's MAX_PATH less its terminator).
constexpr std::size_t MANAGE_MAX_PATH = 259;
// Copying moves data through one buffer of this size.
constexpr std::size_t MANAGE_COPY_BLOCK = 65535;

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

// The file operations Manage Files needs; every one throws CFileException on failure.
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
    // Gives a file the times and attribute byte of a status.
    virtual void SetTimesAndAttributes(const std::string& strPath, const CManageStatus& status) = 0;
    virtual void Remove(const std::string& strPath) = 0;
    // Moves a file to a new name in one step; bReplace lets it take the place of an existing file.
    virtual void Rename(const std::string& strFrom, const std::string& strTo, bool bReplace) = 0;
    // Sets the modification time to now, keeping contents and attributes.
    virtual void Touch(const std::string& strPath) = 0;
};

// The destination name of a copy or rename from a To pattern and the source path, by COPY's
// wildcard rules applied to long names: pattern and file name are each split at their last point
// into name and extension, and each pattern part builds its part of the destination: "*" takes
// the rest of the source's part, "?" one character of it, other characters replace the source's
// one for one ("." inside a part moves on to the source part's next point). "*" and "*.*" keep the
// whole name, so "*.*" on "x.tar.gz" gives "x.tar.gz". The To text's directory (up to its last
// "\", "/" or ":") is kept as written.
std::string ApplyWildcards(std::string_view to, std::string_view source);

// The names of a file set, names in the current directory without it. The name count.
int BuildFileList(CHost& host, std::string_view files, std::vector<std::string>& names);
// Names as one text for the confirmation dialog: blank-separated, a name with a blank in double
// quotes; SplitFileList takes the text back into the same names.
std::string FileListText(const std::vector<std::string>& names);
// The names of a confirmation's text, quotes honoured; false after the memory alert.
bool SplitFileList(CHost& host, std::string_view text, std::vector<std::string>& names);

enum class EManageOp { copy, remove, rename, touch };

// Where a copy or rename goes. m_nResult: 0 go on, 1 skip this file, 2 stop the run.
struct CDestination {
    int m_nResult = 0;
    std::string m_strName; // the full destination path when it exists, else as built
    bool m_bReplace = false; // it exists and the user agreed to replace it
};
CDestination DestinationName(CHost& host, CManageFileOps& ops, const std::string& strTo,
                             const CManageStatus& source);

// Copies one file through a temporary file beside the destination, which replaces the
// destination only once it is whole and carries the source's times and attributes; a failure
// leaves the destination as it was and removes the temporary file. Throws CFileException naming
// the file at fault.
void CopyFileSafely(CManageFileOps& ops, const CManageStatus& source, const std::string& strDest, bool bReplace);

// One operation on one file; false stops the run.
bool ManageOneFile(CHost& host, CManageFileOps& ops, EManageOp op, const CManageStatus& source,
                   const std::string& strTo);

// Runs an operation over a list of names (no wildcard expansion: a wildcard is a file that cannot
// be located), asking and reporting through the host. A copy or rename that would take two of
// its files to one destination is refused, naming them, before any file is touched.
void RunFileOperation(CHost& host, CManageFileOps& ops, EManageOp op, const std::vector<std::string>& names,
                      const std::string& strTo = {});

// The checks of the To text when several files go to it; false (after the report) stops.
bool CheckMultipleDestination(CHost& host, CManageFileOps& ops, const std::vector<std::string>& from,
                              const std::string& strTo);
