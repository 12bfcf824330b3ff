// Copy, delete, rename and touch over a list of files: destination names, the questions and the
// copy that never loses a file, over a narrow seam of file operations that tests fake. Portable.
#pragma once

#include "core/filecopy.h"
#include "core/host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The longest full path the program takes (the system's MAX_PATH less its terminator).
constexpr std::size_t MANAGE_MAX_PATH = 259;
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
