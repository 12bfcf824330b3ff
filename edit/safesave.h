// Writing a user's file so that no failure loses it.
#pragma once

#include "framework/exceptions.h"

#include <string>
#include <string_view>

// Writes bytes to a file so that a failure at any point leaves the old file as it was: the data
// goes to a temporary file in the same directory, is flushed, and then replaces the original
// (which becomes the backup with bBackup). Throws CFileException.
void WriteFileSafely(const std::string& strPath, std::string_view data, bool bBackup);
// Test builds only: called after the temporary file is complete; true simulates a failure there.
extern bool (*g_pfnSaveFault)(const std::string& strTempPath);
