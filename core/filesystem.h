// The one seam between the program's portable logic and the file system: the settings store, file
// sets and the file utilities all go through it. The Windows build supplies the real one; tests
// derive a fake and override what they use (the defaults find nothing and change nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// DOS attribute bits; a system attribute word is masked with DOSATTR_MASK before any test, so
// the newer Win32 bits (FILE_ATTRIBUTE_NORMAL among them) cannot trip one.
enum : unsigned {
    DOSATTR_READONLY = 0x01,
    DOSATTR_HIDDEN = 0x02,
    DOSATTR_SYSTEM = 0x04,
    DOSATTR_DIRECTORY = 0x10,
    DOSATTR_ARCHIVE = 0x20,
    DOSATTR_MASK = 0x37,
};

// One entry of a directory as the system lists it.
struct CDirEntry {
    std::string m_strName;          // the name as stored, in its own case
    unsigned m_nAttributes = 0;     // DOSATTR_ bits, already masked with DOSATTR_MASK
    std::uint64_t m_nSize = 0;      // bytes
    std::uint64_t m_nWriteTime = 0; // last write, in 100 ns ticks since 1601 (a FILETIME)
};

// A file open for reading from its start, byte for byte (no line-end or Ctrl+Z rules).
class CByteSource {
public:
    virtual ~CByteSource() = default;
    // Up to nMax bytes into pBuffer; how many, 0 at the end of the file. Throws CFileException.
    virtual std::size_t Read(char* pBuffer, std::size_t nMax) = 0;
};

class CFileSystem {
public:
    enum class PathKind { none, file, directory };
    enum class DriveKind { unknown, noRoot, removable, fixed, remote, cdrom, ramdisk };

    virtual ~CFileSystem() = default;

    // Lower case by the active code page; every path comparison of the program uses it.
    virtual std::string LowerCase(const std::string& str) { return str; }
    // Full path of a name relative to the current directory and drive; empty when it cannot be
    // formed or is longer than 259 characters.
    virtual std::string FullPath(const std::string&) { return {}; }
    // What exists at a full path; pbPlain tells whether a file has no attribute but archive.
    virtual PathKind Probe(const std::string&, bool* pbPlain = nullptr) {
        if (pbPlain) *pbPlain = false;
        return PathKind::none;
    }
    virtual DriveKind DriveType(char) { return DriveKind::unknown; }
    // Whether the system knows the drive with this letter (either case).
    virtual bool IsKnownDrive(char cDrive) { return DriveType(cDrive) > DriveKind::noRoot; }
    // Whether the path's attributes can be read and carry the directory bit.
    virtual bool IsExistingDirectory(const std::string& strPath) { return Probe(strPath) == PathKind::directory; }
    // The entries of a directory, without "." and "..". strDir is empty (the current directory)
    // or ends in a backslash or a colon. Empty when the directory cannot be read.
    virtual std::vector<CDirEntry> ListDirectory(const std::string&) { return {}; }
    virtual std::string CurrentDirectory() { return {}; } // no trailing backslash, except at a root
    virtual std::string WindowsDirectory() { return "c:\\windows"; }
    virtual bool ChangeDirectory(const std::string&) { return false; }
    // Whether the INI file at this path can be written (created, when it does not exist).
    virtual bool CanWrite(const std::string&) { return false; }
    // The per-user INI path, its directory created; empty when there is none.
    virtual std::string UserIniPath() { return {}; }

    // Reads at most nMax bytes of a file into data; a larger file gives nMax + 1 bytes (their
    // values unspecified), which is all a caller with a limit needs to refuse it. Throws
    // CFileException (or std::bad_alloc).
    virtual void ReadFile(const std::string& strPath, std::size_t nMax, std::string& data);
    // Creates an empty file that must not exist yet; throws CFileException.
    virtual void CreateNewFile(const std::string& strPath);
    // Opens a file for reading in pieces, other writers kept out while it is open. Throws
    // CFileException with the system's cause (or std::bad_alloc).
    virtual std::unique_ptr<CByteSource> OpenRead(const std::string& strPath);
};

// Full lower-case path of a name; the name itself, unchanged, when no full path can be formed.
bool FullLowerPath(CFileSystem& fs, const std::string& strName, std::string& strPath);
// The directory part of a path with its backslash ("c:\src\" of c:\src\x.c; "c:" of c:x.c);
// false when the path has none.
bool DirectoryOf(const std::string& strPath, std::string& strDir);
// A name that carries its own root (a drive, or the root of the current one) and so takes no
// directory in front of it: "d:x.c", "\\x.c", "/x.c".
bool IsRootedPath(std::string_view name);
// A name relative to a directory (with or without its trailing backslash); rooted names and an
// empty directory leave it as it is.
std::string PathInDirectory(const std::string& strDir, const std::string& strName);
