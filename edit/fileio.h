// Opening files into document windows, and the small file services the program shares.
#pragma once

#include <string>

class CQxChild;

// The first document window (not an icon title) whose title is the path exactly.
CQxChild* FindFileWindow(const std::string& strFullPath);
// Opens a file with options from the global settings; the window, or null.
CQxChild* OpenDocument(const std::string& strName, bool bReadOnly, bool bHex);
// Opens a file with the given window options (CHILD_ bits).
CQxChild* OpenFileWindow(const std::string& strName, unsigned nOptions);
// A new untitled edit window.
CQxChild* NewUntitledWindow();
// A new temporary file name with the prefix "QXT"; empty when none could be made.
std::string TempFileName();
