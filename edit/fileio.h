// Opening files into document windows, reading and writing their text without losing data, and
// the small file services the program shares.
#pragma once

#include "edit/safesave.h"
#include "edit/textfile.h"
#include "framework/exceptions.h"

#include <windows.h>
#include <string>
#include <string_view>

class CQxChild;

// ---- windows ----
// The first document window (not an icon title) whose title is the path exactly.
CQxChild* FindFileWindow(const std::string& strFullPath);
// Opens a file with options from the global settings; the window, or null.
CQxChild* OpenDocument(const std::string& strName, bool bReadOnly, bool bHex);
// Opens a file with the given window options (CHILD_ bits), following the opening rules.
CQxChild* OpenFileWindow(const std::string& strName, unsigned nOptions);
// A new untitled edit window.
CQxChild* NewUntitledWindow();
// A read-only text view of a file; null until the viewers exist.
CQxChild* OpenTextView(const std::string& strPath, unsigned nOptions);

// ---- reading and writing ----
// Reads a text file for an edit window, asking the program's questions on the way; false when
// the text is not to be edited (refused, unreadable or too large).
bool LoadText(const std::string& strPath, std::size_t nLimit, std::string& strText, LineEndFormat& nFormat);
void AddRecentFile(const std::string& strPath);
// The file error report: string 160 with the cause's reason; the message box's answer.
int ReportFileError(const std::string& strPath, CFileException::Cause cause, UINT nType = MB_ICONEXCLAMATION);

// ---- file services ----
bool FullPath(const std::string& strName, std::string& strPath);
bool DirectoryOf(const std::string& strPath, std::string& strDir);
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& strPath);
// The file's last write time, 0 when it cannot be read.
unsigned long long GetFileTime(const std::string& strPath);
// 1 newer than the recorded time, 0 the same or unreadable, -1 older.
int IsNewerThan(const std::string& strPath, unsigned long long recorded);
// A new temporary file name with the prefix "QXT" (and the extension, when given).
std::string TempFileName(const char* pszExtension = nullptr);
bool WriteTextFile(const std::string& strPath, std::string_view text);
namespace qx {
bool DeleteFile(const std::string& strPath);
bool CopyFile(const std::string& strSource, const std::string& strDest);
} // namespace qx
