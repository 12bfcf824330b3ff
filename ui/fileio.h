// Reading and writing files without losing data, and the small file services the program shares.
#pragma once

#include "core/host.h"
#include "framework/exceptions.h"
#include "text/textfile.h"
#include "ui/safesave.h"

#include <windows.h>
#include <string>
#include <string_view>


// ---- file services ----
// The file's last write time, 0 when it cannot be read.
unsigned long long GetFileTime(const std::string& strPath);
// 1 newer than the recorded time, 0 the same or unreadable, -1 older.
int IsNewerThan(const std::string& strPath, unsigned long long recorded);
// A new temporary file name with the prefix "QXT" (and the extension, when given).
std::string TempFileName(const char* pszExtension = nullptr);
// Writes a file safely; a failure is reported. False when nothing was written.
bool WriteTextFile(CHost& host, const std::string& strPath, std::string_view text);
namespace qx {
bool DeleteFile(CHost& host, const std::string& strPath);
// Copies a file safely (the destination is replaced only by a whole copy); a failure is
// reported and leaves the destination as it was.
bool CopyFile(CHost& host, const std::string& strSource, const std::string& strDest);
} // namespace qx
