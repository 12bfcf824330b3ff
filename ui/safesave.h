// Writing a user's file so that no failure loses it and the file stays the same file.
#pragma once

#include "framework/exceptions.h"

#include <string>
#include <string_view>

// What a save that went ahead could not do: the backup asked for and not made.
struct CSaveResult {
    std::string strBackup; // the backup that is missing, empty when none is
    CFileException::Cause backupCause = CFileException::none; // why it could not be made
    bool BackupFailed() const { return !strBackup.empty(); }
};

// Writes bytes to a file so that a failure at any point leaves the old text whole, and keeps
// what makes the file itself: a symbolic link is written through to its target, the hidden and
// system attributes and the security of the old file carry over. Usually the data goes to a
// temporary file beside the original, is flushed and replaces it (the original becomes the
// backup with bBackup). A file with other hard links, in a directory that takes no new file, or
// any existing file with g_bSaveInPlace, is first copied (to the backup, else a temporary copy)
// and then written in place; a failure there puts the old text back from the copy, and leaves
// the copy when even that fails (the exception then names the copy). A read-only file is
// refused. Throws CFileException.
CSaveResult WriteFileSafely(const std::string& strPath, std::string_view data, bool bBackup);

// Whether an existing file is written in place even where replacing it would work. Set under
// Wine, whose security descriptors render a file's Unix mode only roughly (a 644 file reads back
// like a 755 one, and setting that makes it 775), so there only the file itself keeps its mode,
// owner and group. Tests switch it to reach either way.
extern bool g_bSaveInPlace;

// Test builds only: called once the new data is written, with the file it went to (the
// temporary file, or the file itself when written in place); true simulates a failure there.
extern bool (*g_pfnSaveFault)(const std::string& strWrittenPath);
